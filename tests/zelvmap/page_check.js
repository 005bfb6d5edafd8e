// Checks the page as a reader sees it, at the window's size; the findings
// go to <pre id="check"> as JSON: {"failures": [...], "labels": [...]}.
// Every text of the map lies inside the viewport and the frame's part in
// view, is set at 11 px or more on screen, and overlaps no other; with
// window.checkLines, no link line crosses a label. Then a wheel zooms, a
// drag pans, zooming far in shows the grid's sub-squares (checked again
// after each), and a click on a station opens its report.
(function () {
  const failures = [];
  const fail = (m) => failures.push(m);
  const W = window.innerWidth, H = window.innerHeight;
  const svg = document.getElementById("map-svg");
  const area = svg.getBoundingClientRect();
  if (!(area.width >= 0.8 * W || area.height >= 0.8 * H)) fail("drawing " + area.width + "x" + area.height);
  const page = document.documentElement;
  if (page.scrollHeight > H + 1 || page.scrollWidth > W + 1) fail("the page scrolls");

  function check(when) {
    const frame = svg.querySelector("rect.frame").getBoundingClientRect();
    const l = Math.max(frame.left, area.left, 0), t = Math.max(frame.top, area.top, 0);
    const r = Math.min(frame.right, area.right, W), b = Math.min(frame.bottom, area.bottom, H);
    const boxes = [];
    for (const text of svg.querySelectorAll("text")) {
      if (text.closest("[display=none]") !== null) continue;
      const box = text.getBoundingClientRect();
      if (box.width === 0) continue;
      const name = when + " '" + text.textContent + "'";
      if (box.left < l - 0.5 || box.top < t - 0.5 || box.right > r + 0.5 || box.bottom > b + 0.5)
        fail(name + " outside " + [box.left, box.top, box.right, box.bottom].map(Math.round));
      const px = parseFloat(getComputedStyle(text).fontSize) * text.getScreenCTM().a;
      if (px < 10.99) fail(name + " at " + px.toFixed(2) + " px");
      for (const [other, otherName] of boxes) {
        const w = Math.min(box.right, other.right) - Math.max(box.left, other.left);
        const h = Math.min(box.bottom, other.bottom) - Math.max(box.top, other.top);
        if (w > 0.5 && h > 0.5) fail(name + " overlaps " + otherName);
      }
      boxes.push([box, name]);
    }
    if (window.checkLines) {
      for (const line of svg.querySelectorAll("#links line")) {
        const m = line.getScreenCTM();
        const p = new DOMPoint(line.x1.baseVal.value, line.y1.baseVal.value).matrixTransform(m);
        const q = new DOMPoint(line.x2.baseVal.value, line.y2.baseVal.value).matrixTransform(m);
        for (const [box, name] of boxes) {
          for (let k = 0; k <= 200; ++k) {
            const x = p.x + (q.x - p.x) * k / 200, y = p.y + (q.y - p.y) * k / 200;
            if (x > box.left + 0.5 && x < box.right - 0.5 && y > box.top + 0.5 && y < box.bottom - 0.5) {
              fail(name + " crossed by " + line.querySelector("title").textContent);
              break;
            }
          }
        }
      }
    }
    return boxes.length;
  }

  const counts = [check("start")];
  const start = svg.viewBox.baseVal.width;
  const centre = { clientX: area.left + area.width / 2, clientY: area.top + area.height / 2 };
  svg.dispatchEvent(new WheelEvent("wheel", Object.assign({ deltaY: -400, bubbles: true, cancelable: true }, centre)));
  if (!(svg.viewBox.baseVal.width < 0.6 * start)) fail("the wheel did not zoom");
  counts.push(check("zoomed"));
  const x = svg.viewBox.baseVal.x;
  const pointer = (type, dx) => svg.dispatchEvent(new PointerEvent(type, { pointerId: 7, bubbles: true, buttons: 1,
    clientX: centre.clientX + dx, clientY: centre.clientY }));
  pointer("pointerdown", 0);
  pointer("pointermove", 50);
  pointer("pointermove", 120);
  pointer("pointerup", 120);
  if (!(svg.viewBox.baseVal.x < x - 1)) fail("the drag did not pan");
  counts.push(check("panned"));
  // Zoomed far in, the grid shows sub-squares, and the texts still hold.
  for (let i = 0; i < 40 && svg.querySelector("#grid line.subsquare") === null; ++i)
    svg.dispatchEvent(new WheelEvent("wheel", Object.assign({ deltaY: -300, bubbles: true, cancelable: true }, centre)));
  if (svg.querySelector("#grid line.subsquare") === null) fail("no sub-squares at the deepest zoom");
  counts.push(check("deep"));
  svg.dispatchEvent(new WheelEvent("wheel", Object.assign({ deltaY: 100000, bubbles: true, cancelable: true }, centre)));
  if (Math.abs(svg.viewBox.baseVal.width - start) > 0.01) fail("zooming out does not end at the whole map");
  // A click on a station in view opens its report.
  let clicked = "";
  for (const use of svg.querySelectorAll("#stations use")) {
    const box = use.getBoundingClientRect();
    if (box.left < area.left || box.right > area.right || box.top < area.top || box.bottom > area.bottom) continue;
    const at = { bubbles: true, clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
    use.dispatchEvent(new PointerEvent("pointerdown", Object.assign({ pointerId: 8, buttons: 1 }, at)));
    use.dispatchEvent(new PointerEvent("pointerup", Object.assign({ pointerId: 8 }, at)));
    use.dispatchEvent(new MouseEvent("click", at));
    clicked = use.querySelector("title").textContent.split(",")[0];
    break;
  }
  const pre = document.createElement("pre");
  pre.id = "check";
  pre.textContent = JSON.stringify({ failures: failures, labels: counts, clicked: clicked });
  document.body.appendChild(pre);
})();
