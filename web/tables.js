// The tables of numbers a step is made from, each a caption, headings and rows of cells, every
// cell a sentence with its claims: the start draws, a trail move's levels and weights, a faults
// move's counts of new faults, the faults each test detects, and the scores of an iteration's end.
import { claim, said } from './claims.js';
import { approximately, listText, numbersOf, scoreText, tourText, valueText } from './format.js';

const cellOf = (key, value, text, of) => said`${claim(key, value, text, of)}`;

// The start draws of an iteration: each draw, the test it names, and what became of it.
export function startsTable(iteration, tests) {
  return {
    caption: said`Each draw modulo ${claim('tests', tests)}, plus ${claim('offset', 1)}, names a test; a test another ant ${claim('held', 'already')} starts on is drawn again.`,
    headings: ['Draw', 'Test', 'Start'],
    rows: iteration.startDraws.map((draw, k) => {
      const holder = iteration.startHolders[k];
      const of = { draw: k + 1 };
      const ant = iteration.startAnts[k];
      return {
        cells: [
          cellOf('draw', draw, String(draw), of),
          cellOf('named', iteration.startPicks[k], String(iteration.startPicks[k]), of),
          holder === null
            ? said`ant ${claim('starter', ant, String(ant), of)} starts here`
            : said`${claim('held', 'taken', 'taken', of)} by ant ${claim('holder', holder, String(holder), of)}: drawn again`,
        ],
      };
    }),
  };
}

// The tests a move could take: those its ant has not taken.
export const openTests = (move) =>
  move.weights.map((_, t) => t + 1).filter((test) => !move.taken.includes(test));

// The significant digits a trail move's table writes its levels and weights with: four, or as
// many more as it takes for each test's to read as the program compared it with the test taken:
// below it where it is less, the same where it is equal; both by its weight as written and by its
// level as written over its run time², from the levels `read`.
export function weightDigits(move, read, cost) {
  const weight = (test, digits) => Number(valueText(move.weights[test - 1], digits));
  const worked = (test, digits) =>
    Number(valueText(read[move.from - 1][test - 1], digits)) / cost[move.from - 1][test - 1] ** 2;
  const readsAsCompared = (value, digits) =>
    openTests(move).every((test) =>
      move.weights[test - 1] === move.weights[move.to - 1]
        ? value(test, digits) === value(move.to, digits)
        : value(test, digits) < value(move.to, digits),
    );
  for (let digits = 4; digits < 9; ++digits) {
    if (readsAsCompared(weight, digits) && readsAsCompared(worked, digits)) {
      return digits;
    }
  }
  return 9;
}

// A trail move's weight of `test` as the table writes it, with `digits` significant digits: the
// weight, or "≈" the weight where the printed level over the printed run time² gives another.
export function weightText(move, { read, cost, test, digits }) {
  const level = valueText(read[move.from - 1][test - 1], digits);
  const time = valueText(cost[move.from - 1][test - 1]);
  const weight = move.weights[test - 1];
  const sign = approximately(Number(level) / Number(time) ** 2, weight, digits);
  return `${sign === '≈' ? '≈ ' : ''}${valueText(weight, digits)}`;
}

// The tests whose weight, or count, is the winner's: the winner and any it ties with.
const tiedWith = (values, winner) =>
  values.flatMap((value, t) => (value === values[winner - 1] ? [t + 1] : []));

// The numbers a trail move is made from: each test's pheromone and run time², and where
// `withWeights`, its weight, the largest marked, ties too, with the tests taken; otherwise the
// tests not taken alone.
export function trailTable(move, { read, cost, withWeights }) {
  const digits = weightDigits(move, read, cost);
  const largest = tiedWith(move.weights, move.to);
  return {
    caption: said`From test ${claim('from', move.from)}: weight = pheromone ÷ run time². The ${claim('best', 'largest')} weight wins; on a tie, the ${claim('tie', 'lower')} test. The pheromone is the level the ant read, ${claim('read', 'before')} the local update; point at a ${claim('pointAt', 'row')}, or focus it, to find its edge in the graph and the heat map.`,
    headings: ['Test', 'Pheromone', 'Run time²', ...(withWeights ? ['Weight'] : [])],
    rows: (withWeights ? move.weights.map((_, t) => t + 1) : openTests(move)).map((test) => {
      const of = { test };
      if (move.taken.includes(test)) {
        return {
          cells: [
            cellOf('test', test, String(test), of),
            said``,
            said``,
            cellOf('taken', 'taken', 'taken', of),
          ],
        };
      }
      const weight = said`${claim('weight', move.weights[test - 1], weightText(move, { read, cost, test, digits }), of)}${largest.includes(test) ? said` ${claim('mark', 'largest', '← largest', of)}` : ''}`;
      const level = read[move.from - 1][test - 1];
      const time = cost[move.from - 1][test - 1];
      return {
        edge: { from: move.from, to: test },
        cells: [
          cellOf('test', test, String(test), of),
          cellOf('level', level, valueText(level, digits), of),
          said`${claim('time', time, valueText(time), of)}²`,
          ...(withWeights ? [weight] : []),
        ],
        pick: withWeights && test === move.to,
      };
    }),
  };
}

// The numbers a faults move is made from: the faults the ant has detected, what each test
// detects, and where `withCounts`, how many of them each test not taken would add, the most
// marked, ties too, with the tests taken; otherwise the tests not taken alone.
export function faultsTable(move, { faultMatrix, withCounts }) {
  const detected = numbersOf(move.detected);
  const counts = move.newFaults;
  const most = tiedWith(counts, move.to);
  return {
    caption: said`Detected so far: faults ${claim('detected', detected, listText(detected))}. The ${claim('best', 'most')} new faults win; on a tie, the ${claim('tie', 'lower')} test.`,
    headings: ['Test', 'Detects faults', ...(withCounts ? ['New'] : [])],
    rows: (withCounts ? faultMatrix.map((_, t) => t + 1) : openTests(move)).map((test) => {
      const of = { test };
      const detects = numbersOf(faultMatrix[test - 1]);
      const cells = [
        cellOf('test', test, String(test), of),
        cellOf('detects', detects, listText(detects), of),
      ];
      if (move.taken.includes(test)) {
        return { cells: [...cells, cellOf('taken', 'taken', 'taken', of)] };
      }
      const added = said`${claim('new', counts[test - 1], String(counts[test - 1]), of)}${most.includes(test) ? said` ${claim('mark', 'most', '← most', of)}` : ''}`;
      return {
        cells: [...cells, ...(withCounts ? [added] : [])],
        pick: withCounts && test === move.to,
      };
    }),
  };
}

// What each test of the suite detects, for a question on the scores.
export function suiteTable(faultMatrix) {
  return {
    caption: said`The faults each test detects.`,
    headings: ['Test', 'Detects faults'],
    rows: faultMatrix.map((detects, t) => ({
      cells: [
        cellOf('test', t + 1, String(t + 1), { test: t + 1 }),
        cellOf('detects', numbersOf(detects), listText(numbersOf(detects)), { test: t + 1 }),
      ],
    })),
  };
}

// The scores of an iteration's end: each ant's tour, the positions of the first test that
// detects each fault, their sum S and the score, the kept ant marked.
export function scoresTable(iteration, divisors) {
  return {
    caption: said`Each tour's score: for each fault, from fault ${claim('fault', 1)}, the position in the tour of the ${claim('found', 'first')} test that detects it; S, the sum of those positions; and the score, ${claim('formula', 'score', `1 − S / ${divisors[0]} − 1 / ${divisors[1]}`)}.`,
    headings: ['Ant', 'Tour', 'Positions', 'S', 'Score'],
    rows: iteration.tours.map((tour, k) => {
      const of = { ant: k + 1 };
      const kept = k + 1 === iteration.kept;
      return {
        cells: [
          said`${claim('ant', k + 1, String(k + 1), of)}${kept ? said` (${claim('keptRow', 'kept', 'kept', of)})` : ''}`,
          cellOf('tour', tour, tourText(tour), of),
          cellOf('positions', iteration.firstFound[k], iteration.firstFound[k].join(' '), of),
          cellOf('sum', iteration.positionSums[k], valueText(iteration.positionSums[k]), of),
          cellOf('score', iteration.scores[k], scoreText(iteration.scores[k]), of),
        ],
        pick: kept,
      };
    }),
  };
}
