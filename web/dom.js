// The page's drawing helpers, which page.js and study_page.js share: elements by id and made
// afresh, a table written from a view's table, an SVG drawing kept at its element's width, and a
// program the page holds run to its end.
import * as Wasi from './wasi.js';

export const byId = (id) => document.getElementById(id);

// A new element with the attributes `attributes` and the children `children`, text or nodes.
export function element(tag, attributes = {}, ...children) {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(attributes)) {
    node.setAttribute(name, value);
  }
  node.append(...children);
  return node;
}

// A table row of cells, each a sentence or text: the first a row header, the others data.
export function row(cells, className = '') {
  const [header, ...data] = cells.map((cell) => cell.text ?? String(cell));
  const line = element('tr', className ? { class: className } : {});
  line.append(
    element('th', { scope: 'row' }, header),
    ...data.map((cell) => element('td', {}, cell)),
  );
  return line;
}

export const headings = (names) =>
  element('tr', {}, ...names.map((name) => element('th', { scope: 'col' }, name)));

// The WebAssembly of each program that the page holds, as base64 text, in the element `id`,
// compiled once.
const modules = new Map();
function programModule(id) {
  if (!modules.has(id)) {
    const text = atob(byId(id).textContent.trim());
    modules.set(id, new WebAssembly.Module(Uint8Array.from(text, (c) => c.charCodeAt(0))));
  }
  return modules.get(id);
}

// Runs the program in the element `id` with the arguments `args` and no input: its exit status
// and what it wrote to its standard output and error, as text. Throws where it traps.
export function runProgram(id, args = []) {
  const written = { 1: [], 2: [] };
  const status = Wasi.runWasiProgram(
    programModule(id),
    (fd, bytes) => written[fd]?.push(bytes),
    args,
  );
  const text = (fd) => {
    const decoder = new TextDecoder();
    return written[fd].map((bytes) => decoder.decode(bytes, { stream: true })).join('');
  };
  return { status, out: text(1), err: text(2).trim() };
}

// Draws `draw(width)`, an SVG drawing, into the element `id` at the width that element has, and
// again whenever that width changes. Returns a function that draws it again.
export function drawAtWidth(id, draw) {
  const target = byId(id);
  let [width, drawn] = [0, ''];
  const redraw = (force) => {
    if (force === true || target.clientWidth !== width) {
      width = target.clientWidth;
      const drawing = draw(width);
      if (drawing !== drawn) {
        target.innerHTML = drawing;
        drawn = drawing;
      }
    }
  };
  redraw();
  new ResizeObserver(redraw).observe(target);
  return () => redraw(true);
}

// Writes a table of the view into the table element `target`.
export function showTable(target, table) {
  target.caption.textContent = table.caption.text;
  target.tHead.replaceChildren(headings(table.headings));
  target.tBodies[0].replaceChildren(
    ...table.rows.map(({ cells, pick, edge }) => {
      const line = row(cells, pick ? 'pick' : '');
      if (edge) {
        line.dataset.edge = `${edge.from}-${edge.to}`;
        line.tabIndex = 0;
      }
      return line;
    }),
  );
}
