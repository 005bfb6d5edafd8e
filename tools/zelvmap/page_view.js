"use strict";
// The map's view: pan and zoom by the viewBox, kept to the shape of the
// element, from the whole frame (zoom 1) in to where a sub-square of the
// grid is several times kSubsquarePx wide. Symbols, lines and texts keep
// their size on screen; after each change the grid is drawn for what is
// in view and the labels are placed anew in screen pixels, so that more
// of the crowded ones show as there is room.
//
// It takes the page's data (the projection, the stations, the label order)
// and the maker of SVG elements from the page's script.
function zelvmapMapView(data, svgElement) {
  const map = document.getElementById("map-svg");
  const frameBox = map.viewBox.baseVal;
  const frame = { x: frameBox.x, y: frameBox.y, w: frameBox.width, h: frameBox.height };
  const FONT = 11, CHAR = 6.7, HEIGHT = 13, BASELINE = 10.4, SYMBOL = 4.5, SUBSQUARE_PX = 80;
  const [scale, originX, originY] = data.projection;
  const subsquareUnits = scale * (Math.PI / 180) / 12;
  const maxZoom = Math.max(8, 3 * SUBSQUARE_PX * frame.w / (subsquareUnits * 400));
  let box = null;  // the view: x, y, w, h in map units
  const labelsLayer = document.getElementById("labels");
  const gridLayer = document.getElementById("grid");
  const routeLayer = document.getElementById("route");
  const symbols = Array.from(document.querySelectorAll("defs .sym"));
  // The legend's symbols keep their size: copies of their own.
  for (const use of document.querySelectorAll("#legend use")) {
    const id = use.getAttribute("href").slice(1);
    let copy = document.getElementById("legend-" + id);
    if (copy === null) {
      copy = document.getElementById(id).cloneNode(true);
      copy.id = "legend-" + id;
      document.querySelector("#map-svg defs").appendChild(copy);
    }
    use.setAttribute("href", "#legend-" + id);
  }
  const links = Array.from(document.querySelectorAll("#links line")).map((l) =>
    [l.x1.baseVal.value, l.y1.baseVal.value, l.x2.baseVal.value, l.y2.baseVal.value]);
  const labelOf = new Map();

  // Pixels per unit, and the view fitted to the element at zoom 1.
  const size = () => ({ w: Math.max(1, map.clientWidth), h: Math.max(1, map.clientHeight) });
  function fitted() {
    const s = size();
    const k = Math.min(s.w / frame.w, s.h / frame.h);
    const w = s.w / k, h = s.h / k;
    return { x: frame.x + (frame.w - w) / 2, y: frame.y + (frame.h - h) / 2, w: w, h: h };
  }
  function set(next) {
    const whole = fitted();
    const w = Math.min(whole.w, Math.max(whole.w / maxZoom, next.w));
    const h = w * whole.h / whole.w;
    // The view's centre stays over the frame.
    const cx = Math.min(frame.x + frame.w, Math.max(frame.x, next.x + next.w / 2));
    const cy = Math.min(frame.y + frame.h, Math.max(frame.y, next.y + next.h / 2));
    box = { x: cx - w / 2, y: cy - h / 2, w: w, h: h };
    map.setAttribute("viewBox", [box.x, box.y, box.w, box.h].map((v) => v.toFixed(3)).join(" "));
    layout();
  }
  // Zooms by `factor` about the point (px, py) of the element.
  function zoomAt(factor, px, py) {
    const s = size();
    const ux = box.x + px / s.w * box.w, uy = box.y + py / s.h * box.h;
    const w = box.w / factor, h = box.h / factor;
    set({ x: ux - (ux - box.x) / factor, y: uy - (uy - box.y) / factor, w: w, h: h });
  }
  function panBy(dx, dy) {
    const s = size();
    set({ x: box.x - dx / s.w * box.w, y: box.y - dy / s.h * box.h, w: box.w, h: box.h });
  }

  // Screen pixels of a map point, and back.
  const toPx = (x, y, k) => [(x - box.x) * k, (y - box.y) * k];
  const fromPx = (x, y, k) => [box.x + x / k, box.y + y / k];

  // A grid of buckets over the screen for the boxes and lines placed.
  function Buckets(w, h) {
    const CELL = 48, cols = Math.ceil(w / CELL) + 1, rows = Math.ceil(h / CELL) + 1;
    const cells = new Array(cols * rows);
    const each = (l, t, r, b, f) => {
      const c0 = Math.max(0, Math.floor(l / CELL)), c1 = Math.min(cols - 1, Math.floor(r / CELL));
      const r0 = Math.max(0, Math.floor(t / CELL)), r1 = Math.min(rows - 1, Math.floor(b / CELL));
      for (let row = r0; row <= r1; ++row) for (let c = c0; c <= c1; ++c) f(row * cols + c);
    };
    return {
      add(item, l, t, r, b) { each(l, t, r, b, (i) => { (cells[i] = cells[i] || []).push(item); }); },
      any(l, t, r, b, test) {
        let hit = false;
        each(l, t, r, b, (i) => { if (!hit && cells[i]) hit = cells[i].some(test); });
        return hit;
      },
    };
  }
  // Whether the segment meets the box (Liang-Barsky).
  function segmentMeets(s, l, t, r, b) {
    let t0 = 0, t1 = 1;
    const dx = s[2] - s[0], dy = s[3] - s[1];
    const p = [-dx, dx, -dy, dy], q = [s[0] - l, r - s[0], s[1] - t, b - s[1]];
    for (let i = 0; i < 4; ++i) {
      if (p[i] === 0) { if (q[i] < 0) return false; continue; }
      const v = q[i] / p[i];
      if (p[i] < 0) t0 = Math.max(t0, v); else t1 = Math.min(t1, v);
      if (t0 > t1) return false;
    }
    return true;
  }

  // The grid's lines and the names that fit, for the part of the frame in view.
  function gridCellName(lon, lat, level) {
    const x = Math.min(359.9999999, Math.max(0, lon + 180)), y = Math.min(179.9999999, Math.max(0, lat + 90));
    const letter = (n, base) => String.fromCharCode(base + n);
    let name = letter(Math.floor(x / 20), 65) + letter(Math.floor(y / 10), 65);
    if (level === 0) return name;
    name += String(Math.floor(x / 2) % 10) + String(Math.floor(y) % 10);
    if (level === 1) return name;
    return name + letter(Math.floor(x * 12) % 24, 97) + letter(Math.floor(y * 24) % 24, 97);
  }
  const xOfLon = (lon) => originX + lon * Math.PI / 180 * scale;
  const yOfLat = (lat) => originY - Math.log(Math.tan(Math.PI / 4 + Math.max(-89.9, Math.min(89.9, lat)) * Math.PI / 360)) * scale;
  const lonOfX = (x) => (x - originX) / scale * 180 / Math.PI;
  const latOfY = (y) => Math.atan(Math.sinh((originY - y) / scale)) * 180 / Math.PI;
  const LEVELS = [[20, 10, "field", 2], [2, 1, "square", 4], [1 / 12, 1 / 24, "subsquare", 6]];
  function drawGrid(k, requests) {
    if (gridLayer === null) return;
    while (gridLayer.firstChild) gridLayer.removeChild(gridLayer.firstChild);
    if (gridLayer.dataset.off === "1") return;
    const l = Math.max(box.x, frame.x), t = Math.max(box.y, frame.y);
    const r = Math.min(box.x + box.w, frame.x + frame.w), b = Math.min(box.y + box.h, frame.y + frame.h);
    if (!(l < r && t < b)) return;
    const west = Math.max(-180, lonOfX(l)), east = Math.min(180, lonOfX(r));
    const south = Math.max(-90, latOfY(b)), north = Math.min(90, latOfY(t));
    let named = null;
    LEVELS.forEach(([w, h, cls, chars], level) => {
      const cellPx = (xOfLon(w) - xOfLon(0)) * k;
      if (level === 2 && cellPx < SUBSQUARE_PX) return;
      const lon0 = Math.ceil((west + 180) / w) * w - 180, lat0 = Math.ceil((south + 90) / h) * h - 90;
      if ((east - lon0) / w + (north - lat0) / h > 400) return;
      for (let lon = lon0; lon < east; lon += w) {
        const x = xOfLon(lon);
        if (x > l && x < r) gridLayer.appendChild(svgElement("line", { class: cls, x1: x, y1: t, x2: x, y2: b }));
      }
      for (let lat = lat0; lat < north; lat += h) {
        const y = yOfLat(lat);
        if (y > t && y < b) gridLayer.appendChild(svgElement("line", { class: cls, x1: l, y1: y, x2: r, y2: y }));
      }
      named = [w, h, level, chars];
    });
    if (named === null) return;
    const [w, h, level, chars] = named;
    for (let lon = Math.floor((west + 180) / w) * w - 180; lon < east; lon += w) {
      const cl = Math.max(xOfLon(lon), l), cr = Math.min(xOfLon(lon + w), r);
      if ((cr - cl) * k < chars * CHAR + 5) continue;
      for (let lat = Math.floor((south + 90) / h) * h - 90; lat < north; lat += h) {
        const ct = Math.max(yOfLat(lat + h), t), cb = Math.min(yOfLat(lat), b);
        if ((cb - ct) * k < HEIGHT + 5) continue;
        const [px, py] = toPx(cl, ct, k);
        requests.push({ kind: "fixed", x: px + 3, y: py + 3, text: gridCellName(lon + w / 2, lat + h / 2, level),
          cls: "grid-name", layer: gridLayer });
      }
    }
  }

  function layout() {
    const s = size(), k = s.w / box.w, u = 1 / k;
    for (const sym of symbols) sym.setAttribute("transform", "scale(" + u.toFixed(5) + ")");
    // The frame's part in view, in pixels: labels stay within it.
    const [fl, ft] = toPx(Math.max(box.x, frame.x), Math.max(box.y, frame.y), k);
    const [fr, fb] = toPx(Math.min(box.x + box.w, frame.x + frame.w), Math.min(box.y + box.h, frame.y + frame.h), k);
    const buckets = Buckets(s.w, s.h);
    const free = (l, t, r, b) => l >= fl && r <= fr && t >= ft && b <= fb &&
      !buckets.any(l, t, r, b, (o) => o.line ? segmentMeets(o.line, l, t, r, b)
        : o.l < r && l < o.r && o.t < b && t < o.b && o.owner !== undefined);
    const taken = (o) => buckets.add(o, o.l, o.t, o.r, o.b);
    // Symbols and lines in view are obstacles.
    const symbolAt = [];
    data.stations.forEach((st, i) => {
      if (st.length < 3) return;
      const [x, y] = toPx(st[1], st[2], k);
      symbolAt[i] = [x, y];
      if (x < -SYMBOL || y < -SYMBOL || x > s.w + SYMBOL || y > s.h + SYMBOL) return;
      taken({ l: x - SYMBOL, t: y - SYMBOL, r: x + SYMBOL, b: y + SYMBOL, owner: i });
    });
    const obstacle = (x1, y1, x2, y2) => {
      const a = toPx(x1, y1, k), b = toPx(x2, y2, k);
      const l = Math.min(a[0], b[0]), r = Math.max(a[0], b[0]), t = Math.min(a[1], b[1]), bt = Math.max(a[1], b[1]);
      if (r < 0 || bt < 0 || l > s.w || t > s.h) return;
      const line = [a[0], a[1], b[0], b[1]];
      // Long lines only where they cross the view.
      buckets.add({ line: line, l: l, t: t, r: r, b: bt }, Math.max(l, 0), Math.max(t, 0), Math.min(r, s.w), Math.min(bt, s.h));
    };
    for (const l of links) obstacle(l[0], l[1], l[2], l[3]);
    const hops = Array.from(routeLayer.querySelectorAll("line.hop"));
    for (const h of hops) obstacle(h.x1.baseVal.value, h.y1.baseVal.value, h.x2.baseVal.value, h.y2.baseVal.value);

    const requests = [];
    for (const i of data.labelOrder) {
      const p = symbolAt[i];
      if (p === undefined) continue;
      requests.push({ kind: "station", x: p[0], y: p[1], text: data.stations[i][0], station: i });
    }
    for (const h of hops) {
      const [x1, y1] = toPx(h.x1.baseVal.value, h.y1.baseVal.value, k);
      const [x2, y2] = toPx(h.x2.baseVal.value, h.y2.baseVal.value, k);
      requests.push({ kind: "point", x: (x1 + x2) / 2, y: (y1 + y2) / 2, text: h.getAttribute("data-baud"),
        cls: "hop-label", layer: routeLayer, bold: true });
    }
    for (const old of Array.from(routeLayer.querySelectorAll("text"))) routeLayer.removeChild(old);
    drawGrid(k, requests);

    const shown = new Set();
    for (const q of requests) {
      const w = (q.text.length + (q.bold ? 1 : 0)) * CHAR;
      let place = null;
      if (q.kind === "fixed") {
        if (free(q.x, q.y, q.x + w, q.y + HEIGHT)) place = [q.x, q.y];
      } else {
        const gap = q.kind === "station" ? SYMBOL + 1.5 : 2;
        const lefts = [q.x + gap, q.x - gap - w, q.x - w / 2], tops = [q.y - HEIGHT / 2, q.y - gap - HEIGHT, q.y + gap];
        const order = [[0, 0], [1, 0], [2, 1], [2, 2], [0, 1], [1, 1], [0, 2], [1, 2]];
        for (const [c, band] of order) {
          const l = lefts[c], t = tops[band];
          if (free(l, t, l + w, t + HEIGHT)) { place = [l, t]; break; }
        }
      }
      if (place === null) continue;
      taken({ l: place[0], t: place[1], r: place[0] + w, b: place[1] + HEIGHT, owner: -1 });
      const [x, y] = fromPx(place[0], place[1] + BASELINE, k);
      let text;
      if (q.kind === "station") {
        text = labelOf.get(q.station);
        if (text === undefined) {
          text = svgElement("text", {});
          text.textContent = q.text;
          labelsLayer.appendChild(text);
          labelOf.set(q.station, text);
        }
        shown.add(q.station);
        text.removeAttribute("display");
      } else {
        text = svgElement("text", { class: q.cls });
        text.textContent = q.text;
        q.layer.appendChild(text);
      }
      text.setAttribute("x", x.toFixed(2));
      text.setAttribute("y", y.toFixed(2));
      text.setAttribute("font-size", (FONT * u).toFixed(4));
    }
    for (const [station, text] of labelOf) if (!shown.has(station)) text.setAttribute("display", "none");
  }

  // The labels the file carries are placed again by layout.
  for (const t of Array.from(labelsLayer.querySelectorAll("text"))) labelsLayer.removeChild(t);

  // Wheel, drag, pinch and the buttons.
  map.addEventListener("wheel", (event) => {
    event.preventDefault();
    const r = map.getBoundingClientRect();
    zoomAt(Math.pow(1.002, -event.deltaY), event.clientX - r.left, event.clientY - r.top);
  }, { passive: false });
  const pointers = new Map();
  let moved = false, pinch = null;
  map.addEventListener("pointerdown", (event) => {
    pointers.set(event.pointerId, [event.clientX, event.clientY]);
    if (pointers.size === 1) moved = false;
    if (pointers.size === 2) {
      const [a, b] = Array.from(pointers.values());
      pinch = Math.hypot(a[0] - b[0], a[1] - b[1]);
    }
  });
  map.addEventListener("pointermove", (event) => {
    const last = pointers.get(event.pointerId);
    if (last === undefined) return;
    const dx = event.clientX - last[0], dy = event.clientY - last[1];
    if (!moved && Math.hypot(dx, dy) < 4) return;
    if (!moved) {
      moved = true;
      map.classList.add("panning");
      if (map.setPointerCapture) try { map.setPointerCapture(event.pointerId); } catch (e) { /* already gone */ }
    }
    pointers.set(event.pointerId, [event.clientX, event.clientY]);
    if (pointers.size === 2 && pinch !== null) {
      const [a, b] = Array.from(pointers.values());
      const distance = Math.hypot(a[0] - b[0], a[1] - b[1]);
      const r = map.getBoundingClientRect();
      if (pinch > 0 && distance > 0) zoomAt(distance / pinch, (a[0] + b[0]) / 2 - r.left, (a[1] + b[1]) / 2 - r.top);
      pinch = distance;
    } else if (pointers.size === 1) {
      panBy(dx, dy);
    }
  });
  const release = (event) => {
    pointers.delete(event.pointerId);
    if (pointers.size < 2) pinch = null;
    if (pointers.size === 0) map.classList.remove("panning");
  };
  map.addEventListener("pointerup", release);
  map.addEventListener("pointercancel", release);
  // A click that ends a drag opens no report.
  map.addEventListener("click", (event) => {
    if (moved) {
      event.stopPropagation();
      moved = false;
    }
  }, true);
  const centre = () => { const s = size(); return [s.w / 2, s.h / 2]; };
  document.getElementById("zoom-in").addEventListener("click", () => zoomAt(1.5, ...centre()));
  document.getElementById("zoom-out").addEventListener("click", () => zoomAt(1 / 1.5, ...centre()));
  document.getElementById("zoom-reset").addEventListener("click", () => set(fitted()));
  window.addEventListener("resize", () => set(box));

  set(fitted());
  return { layout: layout, set: set, zoomAt: zoomAt, panBy: panBy, box: () => box };
}
