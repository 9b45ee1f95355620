// The runs the page shows: the program's own, and runs changed by the options antorder-trace
// takes, each with its options as the exact decimals the program read; which run is shown, in
// words, and what each run came to, side by side, and as the chart draws it.
import { claim, said } from './claims.js';
import { optionText, scoreText } from './format.js';
import { shapeOf } from './steps.js';

// The options of antorder-trace that change a run, by the names the address and the panel give
// them.
export const RUN_OPTIONS = ['seed', 'q0', 'rho', 'iterations', 'keep'];

// The options of the run a trace records, each as the exact decimal the program read.
export const optionsOf = ({ parameters }) => ({
  seed: String(parameters.seed),
  q0: optionText(parameters.q0),
  rho: optionText(parameters.rho),
  iterations: String(parameters.iterations),
  keep: parameters.keep,
});

// The arguments that run antorder-trace with the options `options`, each as written.
export const traceArguments = (options) =>
  RUN_OPTIONS.filter((name) => options?.[name] !== undefined).flatMap((name) => [
    `--${name}`,
    options[name],
  ]);

// Whether two runs' options are one run's: equal, as the exact decimals the program read, in
// every option; a run that differs however little is another.
export const sameRun = (a, b) => RUN_OPTIONS.every((name) => a[name] === b[name]);

// The run of `trace`: the trace, its shape, and its options, or null where it is the program's
// run, whose options are `programOptions`, or where none are given.
export function runOf(trace, programOptions = null) {
  const options = optionsOf(trace);
  const own = programOptions === null || sameRun(options, programOptions);
  return { trace, shape: shapeOf(trace), options: own ? null : options };
}

const count = (number) => number.toLocaleString('en-GB');

// Which run the replay shows, in words: the program's, or a changed one, with its options.
export function runTitle({ trace, options }) {
  const { parameters } = trace;
  const which =
    options === null
      ? said`${claim('run', 'program', 'The program’s own run')}`
      : said`${claim('run', 'changed', 'A changed run')}, not the program’s`;
  return said`${which}: seed ${claim('seed', parameters.seed)}, q0 ${claim('q0', parameters.q0, optionText(parameters.q0))}, rho ${claim('rho', parameters.rho, optionText(parameters.rho))}, ${claim('iterations', parameters.iterations, count(parameters.iterations))} iterations, the ${claim('keep', parameters.keep)} score kept.`;
}

// The scores a run kept, as the chart draws them: the suite's in its given order, each
// iteration's kept score, and the last kept tour.
export function keptScores(trace) {
  const last = trace.iterations.at(-1);
  return {
    initial: trace.initialScore,
    scores: trace.iterations.map((iteration) => iteration.scores[iteration.kept - 1]),
    finalTour: last.tours[last.kept - 1],
  };
}

// What a run came to, a cell a row of the comparison: the highest score any iteration kept and
// the first iteration that kept it, the last ordering kept, and how many moves followed the trail
// and how many the faults.
function summary(trace) {
  const { scores, finalTour } = keptScores(trace);
  const highest = Math.max(...scores);
  const moves = trace.iterations.flatMap((iteration) =>
    iteration.passes.flatMap((pass) => pass.moves),
  );
  const ruled = (rule) => moves.filter((move) => move.rule === rule).length;
  const ordering = finalTour.slice(0, -1);
  return [
    said`${claim('highest', highest, scoreText(highest))}`,
    said`${claim('first', scores.indexOf(highest) + 1, count(scores.indexOf(highest) + 1))}`,
    said`${claim('ordering', ordering, ordering.join(', '))}`,
    said`${claim('trail', ruled('trail'), count(ruled('trail')))}`,
    said`${claim('faults', ruled('faults'), count(ruled('faults')))}`,
  ];
}

// The rows' labels of the comparison, each saying what its cells hold.
const COMPARED = [
  said`${claim('label', 'highest', 'Highest')} score kept`,
  said`${claim('label', 'first', 'First')} kept in iteration`,
  said`${claim('label', 'last', 'Last')} ordering kept`,
  said`Moves that followed the ${claim('label', 'trail', 'trail')}`,
  said`Moves that took the ${claim('label', 'most new faults')}`,
];

// The program's run and a changed one side by side, as a table.
export function comparison(program, changed) {
  const [ours, theirs] = [summary(program), summary(changed)];
  return {
    caption: said`What each run came to.`,
    headings: ['', 'Program’s run', 'Changed run'],
    rows: COMPARED.map((label, k) => ({ cells: [label, ours[k], theirs[k]] })),
  };
}

// The ordering a run's last iteration keeps, in words: "2, 4, 1, 3, 5".
export const finalOrdering = (tour) =>
  said`${claim('ordering', tour.slice(0, -1), tour.slice(0, -1).join(', '))}`;
