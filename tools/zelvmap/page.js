(function () {
  "use strict";
  const data = JSON.parse(document.getElementById("network-data").textContent);
  const svgNs = "http://www.w3.org/2000/svg";
  const S = data.stationCount;
  const L = data.links.length / 5;
  const NO_WAY = 9999, NO_ROUTE = 999, NO_SEARCH = 31;

  // A link entry k (1..L): from, to, kind, cost, baud.
  const from = (k) => data.links[5 * (k - 1)];
  const to = (k) => data.links[5 * (k - 1) + 1];
  const kind = (k) => data.links[5 * (k - 1) + 2];
  const cost = (k) => data.links[5 * (k - 1) + 3];
  const baud = (k) => data.links[5 * (k - 1) + 4];
  const isTransit = (x) => x === 0 || x === 2 || x === 3 || x === 6;

  // The text cut or padded with blanks to n characters.
  const fit = (text, n) => text.slice(0, n).padEnd(n, " ");
  const upcaseMap = { "\u00e4": "\u00c4", "\u00f6": "\u00d6", "\u00fc": "\u00dc" };
  const upcase = (text) => text.replace(/[a-z\u00e4\u00f6\u00fc]/g,
    (c) => upcaseMap[c] || c.toUpperCase());

  // The station number of a 9-character key, as the database lookup gives it; 0 when none.
  function findStation(key) {
    if (key.length !== 9) return 0;
    const n = data.find[upcase(key)];
    return n === undefined ? 0 : n;
  }

  // One exclusion entry: [station, linkFrom, linkTo], or null when it is void.
  function parseEntry(text) {
    const field = fit(text, 19);
    const slash = field.indexOf("/");
    if (slash < 0) {
      const s = findStation(field.slice(0, 9));
      return s === 0 ? null : [s, 0, 0];
    }
    const a = findStation(fit(field.slice(0, slash), 9));
    const b = findStation(field.substr(slash + 1, 9));
    return a === 0 || b === 0 ? null : [0, a, b];
  }

  // The request's exclusion slots: the entries given, then the exclusion
  // file, at most 48 in all.
  function exclusionSlots(entries) {
    const slots = [];
    for (const e of entries) {
      const slot = parseEntry(e);
      if (slot !== null && slots.length < 48) slots.push(slot);
    }
    for (const slot of data.exclusionFile) if (slots.length < 48) slots.push(slot);
    return slots;
  }

  // The least-cost search with the unsorted open list: new stations go to
  // the head of the list, the next station is the first of the cheapest in
  // list order, a cost is replaced only by a strictly lower one. Gives the
  // route length (31 no search, 999 no route) and the path.
  function searchRoute(start, destination, slots) {
    if (L < 1) return { length: NO_SEARCH, path: [] };
    if (start < 1 || start > S || destination < 1 || destination > S) return { length: NO_ROUTE, path: [] };
    const firstLink = new Int32Array(S + 1);
    let previous = 0;
    for (let k = 1; k <= L; ++k) {
      const f = from(k);
      if (f !== previous && f >= 1 && f <= S) firstLink[f] = k;
      previous = f;
    }
    const forbidden = (current, neighbour) => {
      for (const [st, a, b] of slots) {
        if (st === neighbour) return true;
        if ((a === neighbour && b === current) || (a === current && b === neighbour)) return true;
      }
      return false;
    };
    const routeCost = new Int32Array(S + 1).fill(NO_WAY);
    const queue = new Int32Array(S + 1);
    const predecessor = new Int32Array(S + 1);
    routeCost[start] = 0;
    queue[start] = -1;
    let current = start;
    for (;;) {
      const currentCost = routeCost[current];
      for (let k = firstLink[current]; k >= 1 && k <= L; ++k) {
        if (from(k) !== current) break;
        const neighbour = to(k);
        if (neighbour < 1 || neighbour > S) continue;
        const usable = (neighbour === destination || isTransit(kind(k))) && !forbidden(current, neighbour);
        const candidate = usable ? cost(k) + currentCost : NO_WAY;
        if (candidate < routeCost[neighbour]) {
          routeCost[neighbour] = candidate;
          predecessor[neighbour] = current;
          if (queue[neighbour] === 0) {
            queue[neighbour] = queue[start];
            queue[start] = neighbour;
          }
        }
      }
      if (queue[start] < 0) return { length: NO_ROUTE, path: [] };
      let best = queue[start], bestBefore = start;
      for (let before = best, s = queue[best]; s > 0; before = s, s = queue[s]) {
        if (routeCost[s] < routeCost[best]) {
          best = s;
          bestBefore = before;
        }
      }
      queue[bestBefore] = queue[best];
      current = best;
      if (current === destination) break;
    }
    const path = [destination];
    for (let s = destination; s !== start;) {
      s = predecessor[s];
      if (s < 1 || s > S || path.length > S) return { length: NO_ROUTE, path: [] };
      path.push(s);
    }
    path.reverse();
    return { length: path.length, path: path };
  }

  // The baud rate the route report shows for a hop: the first link from a to b.
  function hopBaud(a, b) {
    for (let k = 1; k <= L; ++k) {
      if (from(k) !== a) continue;
      for (; k <= L && from(k) === a; ++k) if (to(k) === b) return baud(k);
      return 0;
    }
    return 0;
  }

  const stationOf = (n) => data.stations[data.station[n - 1]];
  const callOf = (n) => stationOf(n)[0];

  // A route as the form asks for it: start and destination cut or padded
  // to 9 characters, the exclusion entries, then the exclusion file.
  function findRoute(startText, destinationText, entries) {
    const start = findStation(fit(startText, 9));
    const destination = findStation(fit(destinationText, 9));
    if (start === 0 || destination === 0) {
      return { status: "unknown", unknown: start === 0 ? startText : destinationText, path: [] };
    }
    const result = searchRoute(start, destination, exclusionSlots(entries));
    if (result.length >= 30) return { status: "none", path: [] };
    return { status: "route", path: result.path };
  }
  window.zelvmapRoute = findRoute;

  function clearRoute() {
    const layer = document.getElementById("route");
    while (layer.firstChild) layer.removeChild(layer.firstChild);
    return layer;
  }

  function svgElement(name, attributes, title) {
    const e = document.createElementNS(svgNs, name);
    for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
    if (title !== undefined) {
      const t = document.createElementNS(svgNs, "title");
      t.textContent = title;
      e.appendChild(t);
    }
    return e;
  }

  function drawRoute(path) {
    const layer = clearRoute();
    for (let i = 1; i < path.length; ++i) {
      const a = stationOf(path[i - 1]), b = stationOf(path[i]);
      const rate = hopBaud(path[i - 1], path[i]);
      if (a.length < 3 || b.length < 3) continue;
      layer.appendChild(svgElement("line", { class: "hop", "data-baud": rate, x1: a[1], y1: a[2], x2: b[1], y2: b[2] },
        a[0] + " - " + b[0] + ", " + rate + " " + data.labels.baud));
    }
    view.layout();
  }

  function showRoute(startText, destinationText, exclusionText) {
    const entries = exclusionText.split(/[\s,;]+/).filter((e) => e.length > 0);
    const result = findRoute(startText, destinationText, entries);
    const box = document.getElementById("route-result");
    box.textContent = "";
    box.setAttribute("data-status", result.status);
    const calls = result.path.map(callOf);
    box.setAttribute("data-hops", calls.join(" "));
    const p = document.createElement("p");
    p.className = "hops";
    if (result.status === "unknown") {
      p.textContent = data.labels.notFound.replace(/\[[^\]]*\]/, result.unknown) + " " + data.labels.noRoute;
      clearRoute();
    } else if (result.status === "none") {
      p.textContent = data.labels.noRoute;
      clearRoute();
    } else {
      const parts = [calls[0]];
      for (let i = 1; i < result.path.length; ++i) {
        parts.push(" -" + hopBaud(result.path[i - 1], result.path[i]) + "- ", calls[i]);
      }
      p.textContent = parts.join("");
      drawRoute(result.path);
    }
    box.appendChild(p);
  }

  let selected = null;
  function showReport(index) {
    const station = data.stations[index];
    if (station === undefined) return;
    if (selected !== null) selected.classList.remove("selected");
    selected = document.getElementById("s" + index);
    if (selected !== null) selected.classList.add("selected");
    document.getElementById("report-call").textContent = station[0];
    const text = data.reports[index];
    document.getElementById("report").textContent =
      text === null ? data.labels.noReport : text.replace(/\r\n/g, "\n").replace(/\r/g, "\n");
    document.getElementById("report-actions").hidden = false;
    document.getElementById("report-actions").setAttribute("data-call", station[0]);
  }

  document.getElementById("stations").addEventListener("click", (event) => {
    const use = event.target.closest("use");
    if (use !== null && use.id.startsWith("s")) showReport(Number(use.id.slice(1)));
  });
  const actions = document.getElementById("report-actions");
  document.getElementById("use-start").addEventListener("click", () => {
    document.getElementById("route-from").value = actions.getAttribute("data-call");
  });
  document.getElementById("use-destination").addEventListener("click", () => {
    document.getElementById("route-to").value = actions.getAttribute("data-call");
  });
  document.getElementById("route-form").addEventListener("submit", (event) => {
    event.preventDefault();
    showRoute(document.getElementById("route-from").value.trim(),
      document.getElementById("route-to").value.trim(),
      document.getElementById("route-exclude").value);
  });

  // The map's view: pan and zoom (page_view.js).
  const view = zelvmapMapView(data, svgElement);
  window.zelvmapView = view;

  // "#station=CALL" opens a report; "#from=A&to=B&exclude=..." fills the
  // form and finds the route.
  const hash = new URLSearchParams(window.location.hash.slice(1));
  if (hash.has("station")) {
    const key = fit(upcase(hash.get("station")), 9);
    const number = findStation(key);
    if (number !== 0) showReport(data.station[number - 1]);
  }
  if (hash.has("from") && hash.has("to")) {
    document.getElementById("route-from").value = hash.get("from");
    document.getElementById("route-to").value = hash.get("to");
    document.getElementById("route-exclude").value = hash.get("exclude") || "";
    document.getElementById("route-form").requestSubmit();
  }
})();
