// What the page says of the search as a whole, for the run shown: the procedure, a line a rule,
// which the steps light; the numbers its text names; and how this search differs from the
// textbook form of an ant-colony search, each difference with the number it changes in the run.
import { claim, said } from './claims.js';
import { optionText, valueText } from './format.js';
import { changesOf } from './heat.js';
import { shapeOf } from './steps.js';

const count = (number) => number.toLocaleString('en-GB');

// The lines of the procedure, each with its name, which a step lights, its depth, how far it is
// indented, and its words, whose formulas are claims a reader can work out.
export function procedure(parameters) {
  const notTaken = claim('candidates', 'not taken');
  return [
    ['iteration', 0, said`For each iteration:`],
    ['starts', 1, said`each ant draws a start test; a test another ant starts on is drawn again`],
    [
      'pass',
      1,
      said`in each pass, each ant in turn with a test left draws d and takes q = d / the random limit:`,
    ],
    [
      'trail',
      2,
      said`q ${claim('side', 'below')} q0: the test ${notTaken} with the ${claim('best', 'largest')} pheromone / run time²`,
    ],
    [
      'faults',
      2,
      said`otherwise: the test ${notTaken} that adds the ${claim('best', 'most')} faults not yet detected`,
    ],
    ['home', 2, said`no test left: back to its start, drawing nothing`],
    [
      'local',
      1,
      said`${claim('when', 'after')} the pass, every level: ${claim('formula', 'local', 'old × (1 − rho) + tau0 × rho')}`,
    ],
    ['score', 1, said`each tour scores ${claim('formula', 'score', '1 − S / (n · m) − 1 / (2n)')}`],
    [
      'select',
      1,
      said`the tour with the ${claim('best', parameters.keep)} score is kept (on a tie, the ${claim('tie', 'lowest')} ant)`,
    ],
    [
      'global',
      1,
      said`the ${claim('reinforced', 'kept')} tour's edges: ${claim('formula', 'global', 'old × (1 − rho) + (1 / its score) × rho')}`,
    ],
  ].map(([name, depth, words]) => ({ name, depth, words }));
}

// The numbers of the search that the page's text names, from the trace, formatted.
export function facts(trace) {
  const { instance, parameters } = trace;
  return {
    tests: instance.faultMatrix.length,
    faults: instance.faultMatrix[0].length,
    nm: instance.scoreDivisors[0],
    twoN: instance.scoreDivisors[1],
    costRow: instance.cost[0].map((cost) => valueText(cost)).join(', '),
    cycleTour: instance.referenceTour.join(' → '),
    cycle: valueText(instance.referenceCycle),
    tau0: valueText(trace.tau0),
    scoreLow: instance.scoreRange[0].toFixed(2),
    scoreHigh: instance.scoreRange[1].toFixed(2),
    ants: parameters.ants,
    passes: shapeOf(trace).passes,
    iterations: parameters.iterations,
    seed: parameters.seed,
    multiplier: parameters.generator.multiplier,
    modulus: parameters.generator.modulus,
    shift: parameters.generator.shift,
    randLimit: parameters.randLimit,
    q0: optionText(parameters.q0),
    rho: optionText(parameters.rho),
    keep: parameters.keep,
  };
}

// The local updates' level changes of a run: all of them, and those on an edge some ant took in
// the pass just before.
function localChanges(trace) {
  let [all, taken] = [0, 0];
  for (const iteration of trace.iterations) {
    iteration.passes.forEach((pass, p) => {
      const before = p === 0 ? iteration.pheromoneAtStart : iteration.passes[p - 1].pheromone;
      const edges = new Set(pass.moves.map(({ from, to }) => `${from}-${to}`));
      const changed = changesOf(before, pass.pheromone);
      all += changed.length;
      taken += changed.filter(({ from, to }) => edges.has(`${from}-${to}`)).length;
    });
  }
  return { all, taken };
}

// The edge of the last table whose two directions hold the most different levels.
function mostDirected(table) {
  const edges = table.flatMap((row, a) => row.map((_, b) => ({ from: a + 1, to: b + 1 })));
  return edges.reduce((most, edge) => {
    const gap = (e) => Math.abs(table[e.from - 1][e.to - 1] - table[e.to - 1][e.from - 1]);
    return gap(edge) > gap(most) ? edge : most;
  });
}

// The deposits of the kept tours of a run, from the least to the most.
function depositRange(deposits) {
  const [least, most] = [Math.min(...deposits), Math.max(...deposits)];
  const text = (value) =>
    claim(value === least ? 'leastDeposit' : 'mostDeposit', value, valueText(value));
  return least === most
    ? said`In this run every kept tour deposited ${text(least)}.`
    : said`In this run the kept tours deposited from ${text(least)} to ${text(most)}.`;
}

// How this search differs from the textbook form, each difference with what it comes to in the
// run of `trace`: every level evaporates after each pass; the other rule is greedy; the deposit
// is 1 / the score; and the trail is directed.
export function differences(trace) {
  const { all, taken } = localChanges(trace);
  const faults = trace.iterations
    .flatMap((it) => it.passes.flatMap((pass) => pass.moves))
    .filter((move) => move.rule === 'faults').length;
  const deposits = trace.iterations.map(({ deposit }) => deposit);
  const last = trace.iterations.at(-1).pheromone;
  const edge = mostDirected(last);
  const level = (a, b) =>
    claim('level', last[a - 1][b - 1], valueText(last[a - 1][b - 1]), { from: a, to: b });
  return [
    said`Every level evaporates ${claim('when', 'after')} each pass, not only the edges the ants used: of the ${claim('localChanges', all, count(all))} changes the local updates made in this run, ${claim('untaken', all - taken, count(all - taken))} were to edges no ant had just ${claim('edges', 'taken')}.`,
    said`A move that does not follow the trail is greedy, not drawn in proportion to the weights: each of this run's ${claim('faultsMoves', faults, count(faults))} such moves took the test that adds the ${claim('best', 'most')} new faults, and drew no second number.`,
    said`The deposit is ${claim('numerator', 1)} / the score, so a ${claim('better', 'higher')} score deposits ${claim('deposits', 'less')}: under "keep ${claim('keepRule', 'largest')}" a tour that detects the faults ${claim('detects', 'earlier')} is ${claim('reinforcedLess', 'reinforced less')}. ${depositRange(deposits)}`,
    said`The trail is directed: a level from one test to another is not the level back. ${claim('when', 'after', 'After')} this run's ${claim('lastIteration', 'last')} iteration, ${claim('from', edge.from)} → ${claim('to', edge.to)} holds ${level(edge.from, edge.to)} and ${claim('from', edge.to)} → ${claim('to', edge.from)} holds ${level(edge.to, edge.from)}.`,
  ];
}
