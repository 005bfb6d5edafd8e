#!/usr/bin/env bash
# Builds the Debian package (twice: once with the build's own test run, once
# with nocheck; the builds must be byte-identical) and checks what it holds
# and what installing it does:
#   - every file root-owned and in one of the package's places, the nine
#     programs static and stripped, the conffiles, the ax25d and inetd
#     examples the same lines as the documents show;
#   - in a scratch root (an overlay over this system in a private mount
#     namespace, so nothing of the real system changes; needs root): the
#     maintainer scripts create the user, the sysop's lists and the data
#     directory (root's, so the service's user can only read it, also
#     under the units' read-only paths), the installed zelvanor answers
#     with nothing set and names the changelog's version, the units parse
#     (systemd-analyze verify, where installed) and stay off, the guided
#     setup of docs/setup.md runs against the installed layout, a
#     reinstallation keeps the sysop's data and settings and restarts a
#     running zelvhost.service, and purging removes the package's
#     directories.
#
#   tests/package/run.sh [PACKAGE.deb]    (default: built with scripts/package)
set -uo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

deb=${1:-}
if [ -z "$deb" ]; then
  # The first build runs the package's own tests, as a plain build does.
  DEB_BUILD_OPTIONS="" "$source_dir/scripts/package" "$work/out" >"$work/package.log" 2>&1 ||
    { cat "$work/package.log"; echo "FAIL: scripts/package"; exit 1; }
  grep -q '100% tests passed' "$work/out/build.log" || fail "the package's build ran no tests"
  grep -i 'invalid flag' "$work/out/build.log" && fail "the build warns about its options"
  deb=$(ls "$work"/out/zelvanor_*.deb)
  [ -e "$(ls "$work"/out/zelvanor-dbgsym_*.deb 2>/dev/null)" ] || fail "no debug symbols package beside $deb"
  # Reproducible: a second build, in another scratch copy, gives the same bytes.
  DEB_BUILD_OPTIONS=nocheck "$source_dir/scripts/package" "$work/again" >"$work/package.log" 2>&1 ||
    { cat "$work/package.log"; echo "FAIL: scripts/package, second build"; exit 1; }
  cmp -s "$deb" "$work/again/$(basename "$deb")" || fail "a second build of the package differs"
fi

# --- What the package holds.
listing=$(dpkg-deb --contents "$deb")
while read -r mode owner _ _ _ path _; do
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case "$path" in
    ./|./etc/|./lib/|./usr/|./usr/share/|./usr/share/doc/) ;;
    ./etc/zelvanor/*|./etc/logrotate.d/*|./lib/systemd/*|./usr/bin/*|./usr/share/doc/zelvanor/*| \
    ./usr/share/man/*|./usr/share/zelvanor/*|./usr/share/lintian/*) ;;
    *) fail "unexpected path in the package: $path" ;;
  esac
  [ "${mode:0:1}" = d ] || [ "${path#./usr/bin/}" = "$path" ] || [ "$mode" = -rwxr-xr-x ] ||
    fail "$path has mode $mode"
done <<<"$listing"
need=(./usr/share/zelvanor/Zelvanor.{E,G} ./usr/share/zelvanor/sample/Zelvanor.{SPK,STN,LNK} ./usr/share/doc/zelvanor/README.md.gz
      ./usr/share/doc/zelvanor/copyright ./usr/share/doc/zelvanor/docs/resident.md
      ./usr/share/doc/zelvanor/examples/{ax25d.conf,inetd.conf,zelvhost.conf}
      ./etc/zelvanor/zelvhost.conf ./etc/logrotate.d/zelvanor
      ./lib/systemd/system/{zelvhost.service,zelvhost.socket,zelvhost@.service,zelvlive@.service,zelvlive@.timer})
for page in "$source_dir"/man/*.[1-9]; do
  name=$(basename "$page"); need+=("./usr/share/man/man${name##*.}/$name.gz")
done
programs=(zelvanor tallymox harkback harkpost harkmail zelvcomp zelvhost zelvmap zelvlive)
for program in "${programs[@]}"; do need+=("./usr/bin/$program"); done
for path in "${need[@]}"; do
  grep -qF -- " $path" <<<"$listing" || fail "the package lacks $path"
done
grep -q 'Zelvanor.FST' <<<"$listing" && fail "the package ships a compiled database"

dpkg-deb --control "$deb" "$work/control"
conffiles=$(sort "$work/control/conffiles" | tr '\n' ' ')
[ "$conffiles" = "/etc/logrotate.d/zelvanor /etc/zelvanor/zelvhost.conf " ] || fail "conffiles: $conffiles"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] && sh -n "$work/control/$script" || fail "$script missing or not valid sh"
done

dpkg-deb --extract "$deb" "$work/tree"
for program in "${programs[@]}"; do
  sections=$(readelf -S -W "$work/tree/usr/bin/$program")
  grep -qE '\.debug_|\.symtab' <<<"$sections" && fail "$program keeps debug information or symbols"
  readelf -l -W "$work/tree/usr/bin/$program" | grep INTERP >/dev/null && fail "$program is not linked statically"
done

# The examples are the lines the documents show (man pages with their
# escapes taken away).
for example in ax25d.conf inetd.conf; do
  while IFS= read -r line; do
    case "$line" in '#'*|'') continue ;; esac
    for doc in README.md docs/setup.md docs/resident.md man/zelvhost.1; do
      sed -e 's/\\-/-/g' -e 's/^    //' "$source_dir/$doc" | grep -xF -- "$line" >/dev/null ||
        fail "$doc does not show the line of $example: $line"
    done
  done < "$work/tree/usr/share/doc/zelvanor/examples/$example"
done

# --- Installing it in a scratch root.
scratch_checks() {
  # Runs inside the scratch root, as root.
  set -u
  bad=0
  say() { echo "FAIL: $*"; bad=1; }
  dpkg -i /tmp/zelvanor.deb >/tmp/install.log 2>&1 || { cat /tmp/install.log; say "dpkg -i"; return 1; }
  entry=$(getent passwd zelvanor) || say "no user zelvanor"
  IFS=: read -r _ _ uid gid _ home shell <<<"$entry"
  [ "$uid" -lt 1000 ] || say "zelvanor is not a system user (uid $uid)"
  [ "$home" = /var/lib/zelvanor ] || say "zelvanor's home is $home"
  [ "$shell" = /usr/sbin/nologin ] || say "zelvanor's shell is $shell"
  getent group zelvanor >/dev/null || say "no group zelvanor"
  [ "$(stat -c %U:%G:%a /var/lib/zelvanor)" = root:zelvanor:755 ] || say "/var/lib/zelvanor is $(stat -c %U:%G:%a /var/lib/zelvanor)"
  [ "$(stat -c %U /var/log/zelvanor)" = zelvanor ] || say "/var/log/zelvanor is not zelvanor's"
  for name in Zelvanor.STN Zelvanor.LNK Zelvanor.FST Zelvanor.SPK; do
    [ "$(stat -c %U:%G:%a /var/lib/zelvanor/$name 2>/dev/null)" = root:zelvanor:644 ] ||
      say "/var/lib/zelvanor/$name missing or not root:zelvanor 0644"
  done
  # The sysop's lists, to edit: the sample's.
  for name in Zelvanor.STN Zelvanor.LNK; do
    cmp -s /etc/zelvanor/network/$name /usr/share/zelvanor/sample/$name || say "/etc/zelvanor/network/$name is not the sample's"
  done
  # The language files are used from where the package keeps them.
  ls /var/lib/zelvanor/Zelvanor.[EG] 2>/dev/null && say "the installation put language files into /var/lib/zelvanor"
  # Nothing set, the current directory elsewhere: the installed data directory.
  report=$(cd / && env -i /usr/bin/zelvanor DB0QAM)
  status=$?
  [ "$status" -eq 0 ] && grep -q 'DB0QAM' <<<"$report" && ! grep -q 'FST' <<<"$report" ||
    { say "zelvanor DB0QAM with nothing set (exit $status):"; echo "$report"; }
  grep -qF "($BANNER_DATE)" <<<"$report" || say "the banner does not carry the date of the sources ($BANNER_DATE)"
  version=$(/usr/bin/zelvanor --version)
  [ "$version" = "zelvanor (zelvanor suite) $VERSION" ] || say "zelvanor --version: $version (the changelog: $VERSION)"
  report=$(cd / && runuser -u zelvanor -- env -i /usr/bin/zelvanor /STAT) || say "zelvanor /STAT as zelvanor"
  if command -v systemd-analyze >/dev/null; then
    out=$(systemd-analyze verify --man=no /lib/systemd/system/zelvhost.service \
          /lib/systemd/system/zelvhost.socket /lib/systemd/system/zelvhost@.service \
          /lib/systemd/system/zelvlive@.service /lib/systemd/system/zelvlive@.timer 2>&1) ||
      { say "systemd-analyze verify:"; echo "$out"; }
    [ -z "$out" ] || { say "systemd-analyze verify has remarks:"; echo "$out"; }
  else
    echo "systemd-analyze is not installed: the units are not verified"
  fi
  # The units' sandbox: the system read only, the station data and the
  # settings named read only again, only the log writable.
  for unit in zelvhost.service zelvhost@.service; do
    file=/lib/systemd/system/$unit
    grep -qx 'ProtectSystem=strict' "$file" || say "$unit does not make the system read only"
    for path in /var/lib/zelvanor /etc/zelvanor; do
      sed -n 's/^ReadOnlyPaths=//p' "$file" | tr ' ' '\n' | grep -qx -- "$path" || say "$unit does not name $path read only"
    done
    sed -n 's/^ReadWritePaths=//p' "$file" | grep -e /var/lib -e /etc && say "$unit lets the service write station data"
  done
  readonly_paths=$(sed -n 's/^ReadOnlyPaths=//p' /lib/systemd/system/zelvhost.service)
  # sandboxed USER COMMAND...: the command as USER under the unit's read-only
  # paths (bind mounts in a mount namespace of its own).
  sandboxed() {
    local user=$1; shift
    unshare --mount bash -c 'mount --make-rprivate / && for p in '"$readonly_paths"'; do
        mount --bind "$p" "$p" && mount -o remount,bind,ro "$p" || exit 99; done
      user=$1; shift; exec setpriv --reuid="$user" --regid="$user" --init-groups "$@"' sandboxed "$user" "$@"
  }
  # Every way of changing the station data, each of which must fail.
  cat > /tmp/probe <<'PROBE'
#!/bin/bash
for f in /var/lib/zelvanor/Zelvanor.FST /var/lib/zelvanor/Zelvanor.STN /var/lib/zelvanor/Zelvanor.LNK \
         /var/lib/zelvanor/Zelvanor.SPK /etc/zelvanor/network/Zelvanor.STN /etc/zelvanor/network/Zelvanor.LNK; do
  (: >>"$f") 2>/dev/null && echo "opened $f for writing"
done
for d in /var/lib/zelvanor /etc/zelvanor/network; do
  touch "$d/Zelvanor.NEW" 2>/dev/null && echo "created an entry in $d"
  mv "$d/Zelvanor.STN" "$d/Zelvanor.OLD" 2>/dev/null && echo "renamed an entry of $d"
  rm -f "$d/Zelvanor.LNK" 2>/dev/null; [ -e "$d/Zelvanor.LNK" ] || echo "removed an entry of $d"
done
exit 0
PROBE
  chmod 755 /tmp/probe
  before=$(cd /var/lib/zelvanor && cksum Zelvanor.* /etc/zelvanor/network/*)
  out=$(runuser -u zelvanor -- /tmp/probe) && [ -z "$out" ] || say "the service's user can change the station data: $out"
  out=$(sandboxed zelvanor /tmp/probe) && [ -z "$out" ] || say "the service can change the station data: $out"
  # The sandbox alone holds too: root under the same paths.
  out=$(sandboxed root /tmp/probe) && [ -z "$out" ] || say "the units' read-only paths let root change the station data: $out"
  [ "$(cd /var/lib/zelvanor && cksum Zelvanor.* /etc/zelvanor/network/*)" = "$before" ] || say "the probes changed the station data"
  # The plug-in cannot store a default language there, and says so.
  out=$(sandboxed zelvanor env -i ZELVDATA=/var/lib/zelvanor /usr/bin/zelvanor /L:E 2>&1 >/dev/null)
  [ -n "$out" ] || say "zelvanor /L:E under the sandbox said nothing on standard error"
  [ "$(cd /var/lib/zelvanor && cksum Zelvanor.* /etc/zelvanor/network/*)" = "$before" ] || say "zelvanor /L:E changed the station data"

  # The shipped settings name no callsign: zelvhost refuses to serve.
  command=$(sed -n 's/^ExecStart=//p' /lib/systemd/system/zelvhost.service)
  if sandboxed zelvanor $command >/tmp/service.out 2>&1 </dev/null; then
    say "zelvhost.service's command served with call = NOCALL"
  else
    grep -q /etc/zelvanor/zelvhost.conf /tmp/service.out || { say "the refusal does not name the settings file:"; cat /tmp/service.out; }
  fi
  # The service's own command with a callsign, as its user, in its sandbox:
  # a user on loopback is served.
  if /usr/bin/zelvhost --help 2>&1 | grep -e --config >/dev/null; then
    # A job of its own (set -m), so that the whole of it, zelvhost and its
    # plug-ins, ends with the group.
    set -m
    sandboxed zelvanor ${command/ -- / --call DB0TST -- } >/tmp/service.out 2>&1 &
    service=$!
    set +m
    answer=""
    for try in 1 2 3 4 5 6 7 8 9 10; do
      if exec 3<>/dev/tcp/127.0.0.1/4719; then
        printf 'DL1ABC\r\nS\r\nQ\r\n' >&3
        answer=$(timeout 10 cat <&3 | tr -d '\0')
        exec 3<&-
        break
      fi 2>/dev/null
      sleep 0.5
    done
    kill -- -"$service" 2>/dev/null; wait "$service" 2>/dev/null
    grep -e DB0QAM -e Zelvanor >/dev/null <<<"$answer" ||
      { say "zelvhost.service's command did not serve a user:"; cat /tmp/service.out; echo "$answer"; }
  else
    echo "zelvhost reads no settings file yet: the service's command is not run"
  fi
  for unit in zelvhost.service zelvhost.socket zelvlive@DB0BOX.timer; do
    state=$(systemctl is-enabled "$unit" 2>/dev/null)
    [ "$state" = disabled ] || say "$unit is $state after installation"
  done
  if command -v logrotate >/dev/null; then
    logrotate --debug /etc/logrotate.d/zelvanor >/tmp/logrotate.log 2>&1 || { cat /tmp/logrotate.log; say "logrotate"; }
  fi

  # The guided setup against the installed layout.
  /tmp/walkthrough/run.sh --installed /usr /tmp/walkthrough/setup.md || say "the guided setup on the installed package"

  # A second installation (an upgrade) keeps the data, the lists and the
  # settings, and restarts a running zelvhost.service on a system run by
  # systemd (here systemctl and deb-systemd-invoke write down what they
  # are asked), starting or enabling nothing.
  printf 'DB0NEW,0,2412,0,7,1,438.100,9600,NEW,JN58SF,Test site,\r\n' >> /var/lib/zelvanor/Zelvanor.STN
  printf 'DB0NEW,0,2412,0,7,1,438.100,9600,NEW,JN58SF,Test site,\r\n' >> /etc/zelvanor/network/Zelvanor.STN
  echo 'call = DB0BOX' >> /etc/zelvanor/zelvhost.conf
  data=$(cksum < /var/lib/zelvanor/Zelvanor.STN)
  lists=$(cksum < /etc/zelvanor/network/Zelvanor.STN)
  settings=$(cksum < /etc/zelvanor/zelvhost.conf)
  mkdir -p /run/systemd/system /tmp/shims
  for tool in systemctl deb-systemd-invoke; do
    printf '#!/bin/sh\necho "%s $*" >> /tmp/systemd.log\n' "$tool" > /tmp/shims/$tool
    chmod 755 /tmp/shims/$tool
  done
  PATH=/tmp/shims:$PATH dpkg -i /tmp/zelvanor.deb >/tmp/install.log 2>&1 || { cat /tmp/install.log; say "dpkg -i again"; }
  rm -r /run/systemd/system /tmp/shims
  grep -qx 'deb-systemd-invoke try-restart zelvhost.service' /tmp/systemd.log ||
    { say "an upgrade does not restart a running zelvhost.service:"; cat /tmp/systemd.log; }
  grep -E ' (start|restart|enable|reenable)( |$)' /tmp/systemd.log && say "an upgrade starts or enables a unit"
  [ "$(cksum < /var/lib/zelvanor/Zelvanor.STN)" = "$data" ] || say "reinstalling replaced Zelvanor.STN"
  [ "$(cksum < /etc/zelvanor/network/Zelvanor.STN)" = "$lists" ] || say "reinstalling replaced the sysop's lists"
  [ "$(cksum < /etc/zelvanor/zelvhost.conf)" = "$settings" ] || say "reinstalling replaced zelvhost.conf"

  dpkg --purge zelvanor >/tmp/install.log 2>&1 || { cat /tmp/install.log; say "dpkg --purge"; }
  for path in /usr/bin/zelvanor /var/lib/zelvanor /var/log/zelvanor /etc/zelvanor; do
    [ ! -e "$path" ] || say "$path is left after purging"
  done
  return "$bad"
}

# The scratch root: this system as the lower layer, the changes in a tmpfs
# (an upper layer may not lie on an overlay itself, as / of a container does).
overlay_root() {
  mount -t tmpfs tmpfs "$1/layer" && mkdir "$1/layer/upper" "$1/layer/work" &&
    mount -t overlay overlay -o "lowerdir=/,upperdir=$1/layer/upper,workdir=$1/layer/work" "$1/root"
}

version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -SVersion)
version=${version#*:}
banner_date=$(LC_ALL=C date -u -d "@$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -STimestamp)" '+%b %e %Y')
root_ok=0
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
  mkdir -p "$work/layer" "$work/root"
  if unshare --mount sh -c "$(declare -f overlay_root); overlay_root $work" 2>/dev/null; then
    root_ok=1
  fi
fi
if [ "$root_ok" = 1 ]; then
  export -f scratch_checks overlay_root
  # A network of its own too, where ip can bring up its loopback: the
  # service's port may be taken on this machine.
  network=()
  command -v ip >/dev/null && unshare --net true 2>/dev/null && network=(--net)
  # A process namespace of its own as well: whatever the checks start ends
  # with them, found or not.
  unshare --mount --pid "${network[@]}" --fork bash -c '
    set -e
    root=$1
    [ -z "$7" ] || ip link set lo up
    mount --make-rprivate /
    overlay_root "$2"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/tmp"
    mount -t tmpfs tmpfs "$root/run"
    mkdir -p "$root/tmp/walkthrough"
    cp "$3" "$root/tmp/zelvanor.deb"
    cp "$4/tests/setup_walkthrough/run.sh" "$4/docs/setup.md" "$root/tmp/walkthrough/"
    BANNER_DATE="$5" VERSION="$6" chroot "$root" bash -c scratch_checks
  ' scratch "$work/root" "$work" "$deb" "$source_dir" "$banner_date" "$version" "${network[*]}" || failed=1
else
  echo "no scratch root (needs root and overlay mounts): the maintainer scripts were not run"
fi

[ "$failed" -eq 0 ] && echo "package $(basename "$deb"): contents, conffiles, units and installation checked"
exit "$failed"
