// What the page shows while the learner performs an iteration (turn.js): the step of the entry
// asked, as it stood before its outcome, with the numbers the entry needs and none it asks for;
// the entry's question and how it is answered; the verdict on the entry before; and the tally.
import { claim, said } from './claims.js';
import { heatView } from './heat.js';
import { stepAt } from './steps.js';
import { DIGITS, entriesOf, tally } from './turn.js';
import { stepView } from './view.js';
import { pathsOf } from './words.js';

// The entries of the iteration the learner performs in `state`.
export const turnEntries = (state) =>
  entriesOf(state.run.trace, state.run.shape, state.turn.iteration);

// The start draws' table as it stands before the entry `entry` is answered: the draws done, and
// the draw asked without what it names, or without its outcome.
function startsBefore(view, entry, iteration) {
  const [, name, number] = /^\d+-(draw|retake)(\d+)$/.exec(entry.id);
  const done = Number(number) - 1;
  const rows = view.table.rows
    .slice(0, done + 1)
    .map((row, k) =>
      k < done ? row : { cells: [row.cells[0], name === 'draw' ? said`` : row.cells[1], said``] },
    );
  const started = iteration.startHolders
    .slice(0, done)
    .flatMap((holder, k) => (holder === null ? [iteration.startAnts[k]] : []));
  const tours = view.tours.map((tour, k) => (started.includes(k + 1) ? tour : []));
  return { ...view, table: { ...view.table, rows }, tours, paths: pathsOf(tours) };
}

// The step of the entry `entry` as the learner sees it before answering: a move or an end as
// the answering mode asks them; a local update as the pass left the levels; the global update
// after the end the learner has done; the starts with the draws done so far.
function stepBefore(trace, shape, entry) {
  const { kind } = stepAt(shape, entry.step);
  const view = stepView(trace, shape, entry.step);
  if (kind === 'move' || kind === 'end') {
    const { shown } = view.question;
    // Before the rule is named, neither its line of the procedure nor its table, which name it.
    return entry.name === 'rule' ? { ...shown, line: 'pass', table: null } : shown;
  }
  if (kind === 'starts') {
    return startsBefore(view, entry, trace.iterations[view.step.iteration - 1]);
  }
  const earlier = stepView(trace, shape, entry.step - 1);
  const before = {
    ...earlier,
    step: view.step,
    position: view.position,
    line: view.line,
    table: null,
  };
  if (kind === 'global') {
    return before;
  }
  const moment = said`The levels ${claim('when', 'before')} pass ${claim('pass', view.step.pass)}'s local update; the edge asked about is outlined.`;
  return {
    ...before,
    heat: heatView({
      levels: earlier.levels,
      moment,
      outlined: [entry.edge],
      range: earlier.range,
    }),
  };
}

// What the page shows of the state `state` while the learner performs an iteration: the step
// before the entry asked, the entry's words in place of the step's, how it is answered, the
// verdict on the entry before, and the tally; once every entry is done, the last step and the
// tally alone.
export function turnPageView(state) {
  const entries = turnEntries(state);
  const { turn, run } = state;
  const entry = entries[turn.at] ?? null;
  const done = tally(entries, turn.done, entry === null);
  const shown =
    entry === null
      ? stepView(run.trace, run.shape, state.index)
      : stepBefore(run.trace, run.shape, entry);
  return {
    ...shown,
    words: entry === null ? done : entry.asks,
    question: null,
    turn: {
      entry,
      number: turn.at + 1,
      entries: entries.length,
      digits: entry?.input === undefined ? null : DIGITS[entry.input].words,
      feedback: turn.feedback?.words ?? null,
      tally: done,
    },
  };
}
