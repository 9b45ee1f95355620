// The heat map of the pheromone levels: a cell an edge, from the test of the row to the test of
// the column, shaded on one scale for the whole run, with the edges a step outlines and the way
// each level it changed went, and its caption and scale in words with their claims.
import { claim, joined, said } from './claims.js';
import { heatColour, valueText } from './format.js';

// The lowest and the highest level the run ever holds: the ends of the heat map's one scale.
const ranges = new WeakMap();
export function heatRange(trace) {
  if (!ranges.has(trace)) {
    const tables = trace.iterations.flatMap((iteration) => [
      iteration.pheromoneAtStart,
      ...iteration.passes.map((pass) => pass.pheromone),
      iteration.pheromone,
    ]);
    // A loop, not Math.min over the levels spread as arguments, which a long run's outgrow.
    const range = { low: Infinity, high: -Infinity };
    for (const level of tables.flat(2)) {
      range.low = Math.min(range.low, level);
      range.high = Math.max(range.high, level);
    }
    ranges.set(trace, range);
  }
  return ranges.get(trace);
}

// The levels of `after` that differ from `before`, each with its edge and both levels.
export function changesOf(before, after) {
  return before.flatMap((row, a) =>
    row.flatMap((level, b) =>
      level === after[a][b] ? [] : [{ from: a + 1, to: b + 1, before: level, after: after[a][b] }],
    ),
  );
}

const edgeOf = ({ from, to }) => ({ from, to });
const edgeText = ({ from, to }) => said`${claim('from', from)} → ${claim('to', to)}`;
export { edgeText };

// The way a level went, in words: up, "rose", or down, "fell".
const wentWords = (change) => (change.after > change.before ? 'rose' : 'fell');

// The caption's last sentence: which shade is which level.
const SHADES = said`The ${claim('shade', 'darker')}, the ${claim('shadeMeans', 'higher')}, on one scale for the whole run.`;

// The heat map of `levels`, at the moment `moment` says in words, with the edges `outlined`
// outlined and the levels `changed` (each { from, to, before, after }) shown by the way they
// went, on the run's one scale `range`.
export function heatView({ levels, moment, outlined = [], changed = [], range }) {
  const marked = (a, b) => outlined.some(({ from, to }) => from === a + 1 && to === b + 1);
  const changeAt = (a, b) => changed.find(({ from, to }) => from === a + 1 && to === b + 1);
  const orientation = said`From test (${claim('rows', 'row')}) to test (${claim('columns', 'column')}).`;
  return {
    caption: joined([orientation, moment, SHADES]),
    scale: said`Shade: ${claim('lowShade', 'white')} is the run's ${claim('white', 'lowest')} level, ${claim('low', range.low, valueText(range.low))}, and the darkest its ${claim('darkest', 'highest')}, ${claim('high', range.high, valueText(range.high))}, on a logarithmic scale.`,
    low: heatColour(range.low, range),
    high: heatColour(range.high, range),
    cells: levels.map((row, a) =>
      row.map((level, b) => {
        const edge = { from: a + 1, to: b + 1 };
        const change = changeAt(a, b);
        return {
          text: said`${claim('level', level, valueText(level), edge)}`,
          colour: heatColour(level, range),
          marked: marked(a, b),
          change:
            change === undefined
              ? null
              : said`${claim('went', wentWords(change), change.after > change.before ? '↑' : '↓', edge)}`,
        };
      }),
    ),
  };
}

// A change as a list item: "1 → 2: 0.1234 → 0.04123", each level with as many digits as it
// takes, at least four, for the two to read apart, as they are apart.
export function changeItem(change) {
  let digits = 4;
  while (digits < 9 && valueText(change.before, digits) === valueText(change.after, digits)) {
    digits += 1;
  }
  const edge = edgeOf(change);
  return said`${edgeText(edge)}: ${claim('before', change.before, valueText(change.before, digits), edge)} → ${claim('after', change.after, valueText(change.after, digits), edge)}`;
}
