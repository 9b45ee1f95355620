// The trace that antorder-trace writes, whose path ANTORDER_TRACE gives: it agrees with the report
// and with itself, and an independent computation of the same search, written here from the
// search's description, agrees with it value for value, with the program's parameters and with
// those the options give.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { programOutput } from '../wasi_run.js';
import { parseReport } from '../../web/chart.js';
import { scoreText } from '../../web/format.js';
import { BUILT_IN, RUNS, independentSearch } from '../search.js';

const here = path.dirname(fileURLToPath(import.meta.url));

const trace = JSON.parse(programOutput(process.env.ANTORDER_TRACE));
const report = parseReport(fs.readFileSync(path.join(here, '..', 'expected_report.txt'), 'latin1'));

test('has the members the page reads, and no others', () => {
  assert.deepEqual(Object.keys(trace), [
    'instance',
    'parameters',
    'tau0',
    'initialScore',
    'iterations',
  ]);
  assert.deepEqual(Object.keys(trace.instance), [
    'faultMatrix',
    'execTime',
    'cost',
    'referenceTour',
    'referenceCycle',
    'scoreRange',
    'scoreDivisors',
  ]);
  assert.deepEqual(Object.keys(trace.parameters), [
    'seed',
    'generator',
    'ants',
    'iterations',
    'q0',
    'randLimit',
    'rho',
    'keep',
  ]);
  assert.equal(trace.iterations.length, 100);
  trace.iterations.forEach((iteration, i) => {
    assert.equal(iteration.iteration, i + 1);
    assert.deepEqual(Object.keys(iteration), [
      'iteration',
      'pheromoneAtStart',
      'startDraws',
      'startPicks',
      'startAnts',
      'startHolders',
      'starts',
      'passes',
      'tours',
      'scores',
      'kept',
      'firstFound',
      'positionSums',
      'reinforced',
      'deposit',
      'pheromone',
    ]);
    for (const pass of iteration.passes) {
      assert.deepEqual(Object.keys(pass), ['moves', 'pheromone']);
      pass.moves.forEach((move, k) => {
        assert.deepEqual(Object.keys(move), [
          'ant',
          'from',
          'to',
          'taken',
          'draw',
          'rule',
          'q',
          'weights',
          'newFaults',
          'detected',
        ]);
        assert.equal(move.ant, k + 1);
      });
    }
  });
});

test("each iteration's kept score is the report's line, and the last kept tour its final tour", () => {
  assert.equal(scoreText(trace.initialScore), report.initial.toFixed(6));
  trace.iterations.forEach((iteration, i) => {
    assert.equal(
      scoreText(iteration.scores[iteration.kept - 1]),
      report.scores[i].toFixed(6),
      `iteration ${i + 1}`,
    );
  });
  const last = trace.iterations[99];
  assert.deepEqual(last.tours[last.kept - 1], report.finalTour);
});

test('the moves rebuild the tours, from the starts to the starts again', () => {
  for (const iteration of trace.iterations) {
    iteration.tours.forEach((tour, k) => {
      assert.equal(tour[0], iteration.starts[k]);
      const moves = iteration.passes.map((pass) => pass.moves[k]);
      assert.deepEqual(
        moves.map((move) => move.from),
        tour.slice(0, -1),
      );
      assert.deepEqual(
        moves.map((move) => move.to),
        tour.slice(1),
      );
      assert.equal(moves[4].rule, 'home');
      assert.equal(moves[4].draw, null);
    });
  }
});

test('the global update changes the reinforced edges alone, each towards the deposit', () => {
  const { rho } = trace.parameters;
  for (const iteration of trace.iterations) {
    const before = iteration.passes[iteration.passes.length - 1].pheromone;
    before.forEach((row, a) =>
      row.forEach((level, b) => {
        const reinforced = iteration.reinforced.some(
          ([from, to]) => from === a + 1 && to === b + 1,
        );
        const expected = reinforced
          ? Math.fround(level * (1 - rho) + iteration.deposit * rho)
          : Math.fround(level);
        assert.equal(Math.fround(iteration.pheromone[a][b]), expected);
      }),
    );
  }
});

// The trace without the iterations' numbers, every number read as single precision but the
// doubles, q0, rho and the deposit, which must match to the last bit.
function comparable(value) {
  if (Array.isArray(value)) {
    return value.map(comparable);
  }
  if (value !== null && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value)
        .filter(([key]) => key !== 'iteration')
        .map(([key, item]) => [
          key,
          ['q0', 'rho', 'deposit'].includes(key) ? item : comparable(item),
        ]),
    );
  }
  return typeof value === 'number' ? Math.fround(value) : value;
}

for (const [args, changed] of RUNS) {
  test(`an independent computation agrees with the trace value for value: ${args.join(' ') || 'no options'}`, () => {
    const run =
      args.length === 0 ? trace : JSON.parse(programOutput(process.env.ANTORDER_TRACE, args));
    assert.deepEqual(comparable(run), comparable(independentSearch({ ...BUILT_IN, ...changed })));
  });
}
