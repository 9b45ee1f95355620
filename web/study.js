// The studies of the Many seeds panel: two configurations of the search, each run by
// antorder-study for a number of seeds from 1, a few seeds at a time so that the page stays
// responsive; what the program writes of each run and each iteration, read and gathered into a
// tally of each configuration; and the runs as CSV, as the program writes them.
import { claim, said } from './claims.js';
import { optionText } from './format.js';

// The options of a configuration, by the names the panel and the address give them: those of
// antorder-study, and the number of seeds.
export const STUDY_FIELDS = ['q0', 'rho', 'iterations', 'keep', 'seeds'];

// The most seeds a configuration runs in the page.
export const MOST_SEEDS = 10000;

// The two configurations the panel opens with: the program's, and the same keeping the largest
// score, each for a thousand seeds.
export function defaultConfigs({ parameters }) {
  const program = {
    q0: optionText(parameters.q0),
    rho: optionText(parameters.rho),
    iterations: String(parameters.iterations),
    keep: parameters.keep,
    seeds: '1000',
  };
  return [program, { ...program, keep: 'largest' }];
}

// Whether two pairs of configurations are one study: equal in every field, as written.
export const sameStudy = (a, b) =>
  a.every((config, k) => STUDY_FIELDS.every((name) => config[name] === b[k][name]));

// The number of seeds written `text`, or where it is no whole number from 1 to MOST_SEEDS,
// { refused }, a sentence that says why.
export function readSeeds(text) {
  const seeds = /^\d+$/.test(text) ? Number(text) : NaN;
  if (seeds >= 1 && seeds <= MOST_SEEDS) {
    return { seeds };
  }
  return {
    refused: said`Seeds: "${claim('value', text)}" is no whole number from ${claim('least', 1)} to ${claim('most', MOST_SEEDS, MOST_SEEDS.toLocaleString('en-GB'))}.`,
  };
}

// About how many iterations a part of a study runs, at most one seed's more: a few hundredths of
// a second of the page's time.
const PART_ITERATIONS = 5000;

// The parts a study of the configurations `configs` runs in, in order, each its configuration's
// index and its seeds: a part of the first and one of the second in turn, so that both show their
// progress.
export function studyParts(configs) {
  const parts = configs.map((config, index) => {
    const iterations = Number(config.iterations);
    const every = iterations >= 1 ? Math.ceil(PART_ITERATIONS / iterations) : 1;
    return Array.from({ length: Math.ceil(Number(config.seeds) / every) }, (_, k) => ({
      index,
      first: k * every + 1,
      last: Math.min(Number(config.seeds), (k + 1) * every),
    }));
  });
  const longest = Math.max(...parts.map((list) => list.length));
  return Array.from({ length: longest }, (_, k) => parts.flatMap((list) => list[k] ?? [])).flat();
}

// The arguments that run antorder-study for the seeds `first` to `last` of `config`, a row for
// each run, or with `perIteration`, for each iteration.
export const studyArguments = (config, first, last, perIteration = false) => [
  ...['q0', 'rho', 'iterations', 'keep'].flatMap((name) => [`--${name}`, config[name]]),
  ...['--seeds', `${first}-${last}`],
  ...(perIteration ? ['--per-iteration'] : []),
];

// The rows antorder-study writes for the seeds `first` to `last`: after its header, which must be
// `header`, a row a seed in order, or with `perIteration`, `perIteration` rows a seed; each row
// its line and its fields, in the header's order. Throws where the text is not that.
export function readCsv(text, { header, first, last, perIteration = 1 }) {
  const lines = text.split('\r\n');
  if (lines[0] !== header || lines.at(-1) !== '') {
    throw new Error('its header or its end is not the one it writes');
  }
  const rows = lines.slice(1, -1).map((line) => ({ line, fields: line.split(',') }));
  if (
    rows.length !== (last - first + 1) * perIteration ||
    rows.some(({ fields }, k) => Number(fields[0]) !== first + Math.floor(k / perIteration))
  ) {
    throw new Error(`its rows are not those of seeds ${first} to ${last}`);
  }
  return rows;
}

// The page's status where antorder-study fails, saying why, `reason`.
export const studyFailure = (reason) => `antorder-study did not write its study (${reason}).`;

// The headers of what antorder-study writes, of each run and of each iteration, and the column
// of each field the page reads.
export const RUN_HEADER =
  'seed,q0,rho,iterations,keep,first_score,best_score,best_iteration,last_score,last_ordering,kept_suite_best,trail_moves,faults_moves';
export const ITERATION_HEADER = 'seed,iteration,kept_score,kept_ant';
const RUN = Object.fromEntries(RUN_HEADER.split(',').map((name, k) => [name, k]));
const ITERATION = Object.fromEntries(ITERATION_HEADER.split(',').map((name, k) => [name, k]));

// A score as the program wrote it: the single-precision value its text reads back to.
const scoreOf = (text) => Math.fround(Number(text));

// Counts `value` once more in `sample`, a Map the caller owns.
const count = (sample, value) => sample.set(value, (sample.get(value) ?? 0) + 1);

// The tally of a configuration's runs that `iterations` iterations each, before any: how many
// ran, how many ever kept the suite's best score, the first iteration that kept it in each of
// them, each run's last kept score, each iteration's kept score in each run, and the runs' rows.
export const emptyTally = (iterations) => ({
  runs: 0,
  keptBest: 0,
  firstBest: new Map(),
  lastScores: new Map(),
  perIteration: Array.from({ length: iterations }, () => new Map()),
  rows: [],
});

// The tally `tally` with the runs of a part: its rows of runs, `runs`, and of iterations,
// `iterations`, as readCsv read them.
export function withPart(tally, runs, iterations) {
  const [firstBest, lastScores] = [new Map(tally.firstBest), new Map(tally.lastScores)];
  const kept = runs.filter(({ fields }) => fields[RUN.kept_suite_best] === 'true');
  for (const { fields } of runs) {
    count(lastScores, scoreOf(fields[RUN.last_score]));
  }
  for (const { fields } of kept) {
    count(firstBest, Number(fields[RUN.best_iteration]));
  }
  const perIteration = tally.perIteration.map((sample) => new Map(sample));
  for (const { fields } of iterations) {
    count(
      perIteration[Number(fields[ITERATION.iteration]) - 1],
      scoreOf(fields[ITERATION.kept_score]),
    );
  }
  return {
    runs: tally.runs + runs.length,
    keptBest: tally.keptBest + kept.length,
    firstBest,
    lastScores,
    perIteration,
    rows: [...tally.rows, ...runs.map(({ line }) => line)],
  };
}

// The runs of both configurations as antorder-study writes them, one CSV: its header, and a row
// a run, those of the first configuration first.
export const studyCsv = (tallies) =>
  [RUN_HEADER, ...tallies.flatMap((tally) => tally.rows), ''].join('\r\n');
