// The learner's turn (web/turn.js and its state), without a browser: a learner who enters the
// answers the search, computed again (search.js), gives gets every entry right, on the program's
// run and on random changed runs; each typical slip is graded wrong, with working that names it;
// a number is right to the digits the page shows, rounded either way; and the flow of a whole
// iteration counts the entries right at the first try. ANTORDER_TRACE gives antorder-trace.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectClaims } from './claims.js';
import { programOutput } from './wasi_run.js';
import { independentSearch } from './search.js';
import { readHeat } from './reader.js';
import { changesOf, heatRange } from '../web/heat.js';
import { addressOf } from '../web/address.js';
import { stepPageView } from '../web/page_view.js';
import * as State from '../web/state.js';
import { shapeOf, stepAt } from '../web/steps.js';
import { agrees, entriesOf, grade } from '../web/turn.js';

const traceOf = (args = []) => JSON.parse(programOutput(process.env.ANTORDER_TRACE, args));
const f = Math.fround;

// What a learner who knows the search enters for each entry of an iteration of `run`, the search
// computed again: the test each draw names and whether it is a retake; each move's rule and test;
// the level each asked edge comes to; each tour's S and score and the kept ant; the kept tour's
// levels after the global update. Keyed by what each entry asks of, in the program's order.
function answersOf(run, number) {
  const it = run.iterations[number - 1];
  const starts = it.startDraws.flatMap((draw, k) => [
    (draw % 5) + 1,
    it.startHolders[k] === null ? 'no' : 'yes',
  ]);
  const moves = it.passes.flatMap((pass, p) => {
    const before = p === 0 ? it.pheromoneAtStart : it.passes[p - 1].pheromone;
    const changed = changesOf(before, pass.pheromone);
    const edge = changed.reduce((a, b) => (b.before > a.before ? b : a), changed[0]);
    return [
      ...pass.moves.flatMap((move) => {
        const open = [1, 2, 3, 4, 5].filter((t) => !move.taken.includes(t));
        const rule = move.q < run.parameters.q0 ? 'trail' : 'faults';
        return move.rule === 'home' ? [] : open.length === 1 ? [rule] : [rule, move.to];
      }),
      ...(edge ? [String(f(edge.after))] : []),
    ];
  });
  const sums = it.tours.map((tour) =>
    [0, 1, 2, 3, 4].reduce(
      (s, x) => s + tour.slice(0, 5).findIndex((t) => run.instance.faultMatrix[t - 1][x]) + 1,
      0,
    ),
  );
  const end = sums.flatMap((sum) => [String(sum), String(1 - sum / 25 - 1 / 10)]);
  const pick = run.parameters.keep === 'smallest' ? Math.min : Math.max;
  const kept = it.scores.indexOf(pick(...it.scores)) + 1;
  const global = it.reinforced.map(([a, b]) => String(it.pheromone[a - 1][b - 1]));
  return [...starts, ...moves, ...end, kept, ...global];
}

for (const args of [
  [],
  ['--seed', '7', '--q0', '0.9', '--rho', '0.25', '--keep', 'largest', '--iterations', '3'],
  [
    '--seed',
    '2147483646',
    '--q0',
    '0.123456789012345',
    '--rho',
    '0.000000000000001',
    '--iterations',
    '2',
  ],
]) {
  test(`a learner who knows the search gets every entry right: ${args.join(' ') || 'the program’s run'}`, () => {
    const trace = traceOf(args);
    const run = independentSearch(trace.parameters);
    for (const number of [1, 2, trace.iterations.length]) {
      const entries = entriesOf(trace, shapeOf(trace), number);
      const answers = answersOf(run, number);
      assert.equal(entries.length, answers.length, `iteration ${number}: an entry an answer`);
      entries.forEach((entry, k) =>
        assert.ok(
          grade(entry, answers[k]).right,
          `iteration ${number}, ${entry.id}: ${answers[k]}`,
        ),
      );
    }
  });
}

test('before a local update is asked, the heat map shows the levels before it, the edge outlined', () => {
  const trace = traceOf(['--seed', '7', '--rho', '0.25', '--iterations', '2']);
  const [shape, it] = [shapeOf(trace), independentSearch(trace.parameters).iterations[1]];
  const opened = State.goTo(State.initialState(trace), shape.perIteration);
  const entries = entriesOf(trace, shape, 2);
  const locals = entries.flatMap((entry, k) => (entry.kind === 'local' ? [[entry, k + 1]] : []));
  assert.equal(locals.length, shape.passes, 'an entry a pass');
  for (const [{ step, edge }, number] of locals) {
    const { pass } = stepAt(shape, step);
    const before = pass === 1 ? it.pheromoneAtStart : it.passes[pass - 2].pheromone;
    readHeat(stepPageView(State.startTurn(opened, number)).heat, {
      levels: { before, after: before },
      moment: { when: 'before', pass },
      outlined: [`${edge.from}-${edge.to}`],
      range: heatRange(trace),
      where: `entry ${number}`,
    });
  }
});

test('while the starts are drawn, only the ants whose draws are done have a path', () => {
  const trace = traceOf(['--seed', '3', '--iterations', '1']);
  const it = independentSearch(trace.parameters).iterations[0];
  const opened = State.initialState(trace);
  let read = 0;
  entriesOf(trace, shapeOf(trace), 1).forEach((entry, k) => {
    if (entry.kind !== 'starts') {
      return;
    }
    const done = Number(/\d+$/.exec(entry.id)[0]) - 1;
    const started = it.startAnts.filter((ant, d) => d < done && it.startHolders[d] === null);
    read += started.length;
    stepPageView(State.startTurn(opened, k + 1)).paths.forEach((path, a) =>
      started.includes(a + 1)
        ? expectClaims(path, { ant: a + 1, path: [it.starts[a]] }, entry.id)
        : assert.equal(path.text, `Ant ${a + 1}: no start yet`, entry.id),
    );
  });
  assert.ok(read > 0, 'some ant started before the last draw');
});

test("before a move's rule is entered, neither its line nor its table shows it", () => {
  const trace = traceOf(['--seed', '7', '--q0', '0.6', '--iterations', '1']);
  const opened = State.initialState(trace);
  const moves = entriesOf(trace, shapeOf(trace), 1).flatMap((entry, k) =>
    entry.kind === 'moves' ? [[entry, stepPageView(State.startTurn(opened, k + 1))]] : [],
  );
  moves.forEach(([entry, view], k) => {
    const expected = entry.name === 'rule' ? ['pass', true] : [moves[k - 1][0].answer, false];
    assert.deepEqual([view.line, view.table === null], expected, entry.id);
  });
});

// The slip each entry's working names for the value `entered`, or none.
const slipOf = (entry, entered) =>
  grade(entry, entered).words.claims.find(({ key }) => key === 'slip')?.value ?? null;

test('each typical slip is graded wrong, with working that names it', () => {
  const trace = traceOf(['--iterations', '4']);
  const { rho } = trace.parameters;
  const entries = entriesOf(trace, shapeOf(trace), 3);
  const deposit = trace.iterations[1].deposit;
  const local = entries.find(({ kind }) => kind === 'local');
  const old = Number(local.asks.claims.find(({ key }) => key === 'old').value);
  for (const [value, slip] of [
    [old * (1 - rho) + deposit * rho, 'the last deposit for tau0'],
    [old * rho + trace.tau0 * (1 - rho), 'rho and 1 − rho swapped'],
  ]) {
    assert.deepEqual(
      [grade(local, String(value)).right, slipOf(local, String(value))],
      [false, slip],
    );
  }
  const global = entries.find(({ kind }) => kind === 'global');
  const was = global.asks.claims.find(({ key }) => key === 'old').value;
  const towardsTau0 = String(was * (1 - rho) + trace.tau0 * rho);
  assert.equal(slipOf(global, towardsTau0), 'tau0 for the deposit');
  const rule = entries.find(({ id }) => id.endsWith('-rule'));
  assert.equal(slipOf(rule, rule.answer === 'trail' ? 'faults' : 'trail'), 'the wrong way');
  const kept = entries.find(({ id }) => id.endsWith('-kept'));
  const it = trace.iterations[2];
  const largest = it.scores.indexOf(Math.max(...it.scores)) + 1;
  if (Math.max(...it.scores) !== Math.min(...it.scores)) {
    assert.equal(
      slipOf(kept, largest),
      'largest',
      'the largest score kept where the run keeps the smallest',
    );
  }
  const retake = entries.find(({ id, answer }) => id.includes('retake') && answer === 'yes');
  assert.ok(retake, 'an iteration with a retake');
  assert.equal(slipOf(retake, 'no'), 'forgotten', "an ant's start forgotten");
  const draw = entries.find(({ id }) => id.endsWith('draw1'));
  const remainder = Number(draw.asks.claims.find(({ key }) => key === 'draw').value) % 5;
  assert.equal(slipOf(draw, String(remainder)), 'the remainder');
});

test('a number is right to the digits the page shows, rounded either way, and no further off', () => {
  for (const [entered, exact, digits, right] of [
    [0.01717, 0.0171744, 'level', true],
    [0.01718, 0.0171744, 'level', true],
    [0.0171744, 0.0171744, 'level', true],
    [0.0172, 0.0171744, 'level', false],
    [0.01716, 0.0171744, 'level', false],
    [1.742, 1.7424637, 'level', true],
    [0.46, 0.46000001, 'score', true],
    [0.460001, 0.46000001, 'score', true],
    [0.4599, 0.46000001, 'score', false],
    [9, 9, 'whole', true],
    [9.5, 9, 'whole', false],
  ]) {
    assert.equal(agrees(entered, exact, digits), right, `${entered} for ${exact}`);
  }
  const entry = entriesOf(
    traceOf(['--iterations', '1']),
    shapeOf(traceOf(['--iterations', '1'])),
    1,
  )[0];
  for (const text of ['', 'five', '1e1', '0x5', '-3', '2.5.1']) {
    assert.equal(grade(entry, text).right, false, text);
  }
});

test('a whole iteration performed: wrong then right, an answer shown, the tally, the address', () => {
  const trace = traceOf(['--iterations', '3']);
  let state = State.goTo(State.initialState(trace), 40);
  state = State.startTurn(state);
  assert.deepEqual([state.turn.iteration, state.turn.at, state.focus], [2, 0, 'turn-entry']);
  assert.equal(State.goTo(state, 5), state, 'the steps follow the entries');
  const answers = answersOf(independentSearch(trace.parameters), 2);
  state = State.enterTurn(state, '0');
  assert.deepEqual([state.turn.at, state.turn.feedback.right], [0, false], 'wrong: the same entry');
  state = State.enterTurn(state, answers[0]);
  state = State.showTurnAnswer(state);
  assert.equal(stepPageView(state).address, `#mode=turn&iteration=2&entry=3`);
  for (const answer of answers.slice(2)) {
    const { entry } = stepPageView(state).turn;
    assert.equal(state.index, entry.step, 'the step of the entry shown');
    state = State.enterTurn(state, answer);
  }
  const { turn } = stepPageView(state);
  assert.equal(turn.entry, null);
  const [first, asked] = /^Right at the first try: (\d+) of (\d+) entries/
    .exec(turn.tally.text)
    .slice(1);
  assert.deepEqual([Number(first), Number(asked)], [answers.length - 2, answers.length]);
  assert.equal(state.focus, 'turn-leave');
  const reopened = State.followAddress(
    State.initialState(trace),
    addressOf(state.run, state.index, 5),
  );
  assert.deepEqual(
    [reopened.turn.iteration, reopened.turn.at],
    [2, 4],
    'an address hands out an entry',
  );
  assert.equal(State.leaveTurn(state).turn, null);
});
