// What the Many seeds panel shows, as pure functions of the page's state: the study's progress,
// its refusal or its failure; and of a study done, for each configuration how often its runs
// reached the suite's best score and when, the final scores side by side, the kept score of each
// iteration over the seeds, and the three statistics, each with a sentence saying what it means
// for these two configurations.
import { claim, said } from './claims.js';
import { valueText } from './format.js';
import {
  fisherExact,
  magnitudeOf,
  mannWhitney,
  quantile,
  sorted,
  varghaDelaney,
} from './statistics.js';
import { studyCsv } from './study.js';

// The configurations' names, as the panel and the results give them.
export const CONFIG_NAMES = ['A', 'B'];

// The threshold below which a p-value says the configurations differ, as the field reports it.
const ALPHA = 0.05;

const count = (number) => number.toLocaleString('en-GB');
// Words whose opposite would say another thing, each a claim: that the run ever kept the best, and
// which average a number is.
const EVER = claim('ever', 'ever');
const MEDIAN = claim('average', 'median');
const NEVER = claim('never', 'never');
const name = (index) => claim('config', CONFIG_NAMES[index]);

// A p-value as the field writes it: two significant digits, in exponent notation below 0.001.
export const pText = (p) =>
  p === 0 || p >= 0.001 ? String(Number(p.toPrecision(2))) : p.toExponential(1);

// What a p-value of 0 is: a probability too small for a double, as SciPy gives it too.
const inDouble = (p) => (p === 0 ? ' in double precision' : '');

// A share as a claim of its percentage, with one decimal, under the key `key`.
const percent = (key, share) => claim(key, 100 * share, (100 * share).toFixed(1));

// The runs a study of `configs` asks for, and those done so far of a study running, `running`.
const asked = (configs) => configs.reduce((sum, config) => sum + Number(config.seeds), 0);
const done = (running) => running.tallies.reduce((sum, tally) => sum + (tally?.runs ?? 0), 0);

// What the Many seeds panel shows of the study's state, `study`, but its results: whether a study
// runs, and its progress; what it says of the study running, refused or failed; and the field
// refused, marked.
export function studyPanelView({ running, refusal, failure }) {
  const runs = running === null ? 0 : asked(running.configs);
  const status =
    running === null
      ? (refusal?.words ?? { text: failure ?? '', claims: [] })
      : said`Running antorder-study for ${claim('runs', runs, count(runs))} runs.`;
  return {
    running: running !== null,
    progress: running === null ? null : { value: done(running), max: runs },
    status,
    invalid: refusal?.field ? `study-${refusal.index}-${refusal.field}` : null,
  };
}

// A configuration, in words: its options, and the seeds it ran.
function configTitle(config, index) {
  const seeds = Number(config.seeds);
  return said`${name(index)}: q0 ${claim('q0', Number(config.q0), config.q0)}, rho ${claim('rho', Number(config.rho), config.rho)}, ${claim('iterations', Number(config.iterations), config.iterations)} iterations, the ${claim('keep', config.keep)} score kept, seeds ${claim('least', 1)} to ${claim('seeds', seeds, count(seeds))}.`;
}

// How often a configuration's runs, `tally`, reached the suite's best score, `best`, and in the
// runs that did, when: the median iteration that reached it and the middle half's.
function reachedWords(tally, best) {
  const reached = said`${claim('reached', tally.keptBest, count(tally.keptBest))} of ${claim('runs', tally.runs, count(tally.runs))} runs ${EVER} kept the suite’s best score, ${claim('best', best, valueText(best))}`;
  if (tally.keptBest === 0) {
    return said`${reached}.`;
  }
  const [q1, median, q3] = [0.25, 0.5, 0.75].map((q) => quantile(tally.firstBest, q));
  const middle =
    q1 === q3
      ? said`the middle half in iteration ${claim('q1', q1)} too`
      : said`the middle half from iteration ${claim('q1', q1)} to ${claim('q3', q3)}`;
  return said`${reached}; those reached it in iteration ${claim('median', median)} in the ${MEDIAN}, ${middle}.`;
}

// The final scores of both configurations side by side: a row a score, from the highest, with
// how many runs of each ended on it.
function finalTable(tallies) {
  const scores = sorted(new Map([...tallies[0].lastScores, ...tallies[1].lastScores])).reverse();
  return {
    caption: said`How many runs of each configuration ended on each score, the score its final iteration kept.`,
    headings: ['Final score', ...CONFIG_NAMES],
    rows: scores.map(([score]) => ({
      cells: [
        valueText(score),
        ...tallies.map((tally) => {
          const runs = tally.lastScores.get(score) ?? 0;
          return said`${claim('runs', runs, count(runs))} (${percent('share', runs / tally.runs)}%)`;
        }),
      ],
    })),
  };
}

// The iterations that reached the suite's best score, in ranges that double: 1, 2, 3 to 4, 5 to
// 8, and on to `iterations`, the most a configuration runs.
function iterationRanges(iterations) {
  const ranges = [{ low: 1, high: 1 }];
  for (let high = 2; ranges.at(-1).high < iterations; high *= 2) {
    ranges.push({ low: ranges.at(-1).high + 1, high: Math.min(iterations, high) });
  }
  return ranges;
}

// When the runs of both configurations reached the suite's best score: a row a range of
// iterations, with how many runs of each reached it in one of them, and a row of those that never
// did.
function reachedTable(tallies, iterations) {
  const runs = (tally, within) =>
    [...tally.firstBest].reduce((sum, [at, many]) => sum + (within(at) ? many : 0), 0);
  const cell = (many) => said`${claim('runs', many, count(many))}`;
  const rows = iterationRanges(iterations).map(({ low, high }) => ({
    cells: [
      low === high
        ? said`${claim('iteration', low)}`
        : said`${claim('low', low)} to ${claim('high', high)}`,
      ...tallies.map((tally) => cell(runs(tally, (at) => at >= low && at <= high))),
    ],
  }));
  const never = tallies.map((tally) => cell(tally.runs - tally.keptBest));
  return {
    caption: said`The iteration in which each run reached the suite’s best score, or ${NEVER}.`,
    headings: ['Iteration', ...CONFIG_NAMES],
    rows: [...rows, { cells: [said`${NEVER}`, ...never] }],
  };
}

// The kept score of each iteration over a configuration's seeds, as the chart draws it: its
// median and its quartiles.
const perIterationSeries = (tally) => ({
  median: tally.perIteration.map((sample) => quantile(sample, 0.5)),
  low: tally.perIteration.map((sample) => quantile(sample, 0.25)),
  high: tally.perIteration.map((sample) => quantile(sample, 0.75)),
});

// The chart's text alternative: the median kept score of each configuration's final iteration.
function chartWords(tallies) {
  const [a, b] = tallies.map((tally) => quantile(tally.perIteration.at(-1), 0.5));
  return said`The ${MEDIAN} kept score of each iteration over the seeds, with the middle half around it. In its final iteration, ${name(0)}’s is ${claim('medianA', a, valueText(a))} and ${name(1)}’s ${claim('medianB', b, valueText(b))}.`;
}

// A p-value's verdict: below ALPHA, that the configurations differ in what the test compares,
// `differ`; at or above, that these runs give no evidence that they do.
function verdict(p, differ) {
  const below = p < ALPHA;
  return said`${claim('side', below ? 'below' : 'above', below ? 'below' : 'at or above')} ${claim('alpha', ALPHA)}, the usual threshold, ${claim('verdict', below ? 'differ' : 'no evidence', below ? `so ${differ}` : `so these runs give no evidence that ${differ}`)}`;
}

// The three statistics of the final scores and of reaching the suite's best score, each with its
// meaning for these two configurations.
function statistics(tallies) {
  const [a, b] = [name(0), name(1)];
  const finals = tallies.map((tally) => tally.lastScores);
  const { u, p } = mannWhitney(...finals);
  const effect = varghaDelaney(...finals);
  const reached = fisherExact(
    tallies[0].keptBest,
    tallies[0].runs,
    tallies[1].keptBest,
    tallies[1].runs,
  );
  const pClaim = (value) => claim('p', value, pText(value));
  return [
    said`Mann-Whitney U test of the final scores: U = ${claim('u', u, count(u))}, p = ${pClaim(p)}${inDouble(p)}. Were ${a} and ${b} alike, final scores this far apart would come by chance with this probability, ${verdict(p, 'their final scores differ')}.`,
    said`Vargha-Delaney A12 of ${a} over ${b} on the final scores: ${claim('a12', effect.a12, effect.a12.toFixed(3))}. Of the pairs of a run of ${a} and a run of ${b}, ${a}’s final score is the ${claim('direction', 'higher')} in ${percent('larger', effect.larger)}% and the two are level in ${percent('tied', effect.tied)}%: a ${claim('magnitude', magnitudeOf(effect.a12))} effect by Vargha and Delaney’s thresholds.`,
    said`Fisher’s exact test of ${EVER} keeping the suite’s best score: p = ${pClaim(reached)}${inDouble(reached)}. Were ${a} and ${b} alike, counts this far apart as ${claim('reachedA', tallies[0].keptBest, count(tallies[0].keptBest))} of ${claim('runsA', tallies[0].runs, count(tallies[0].runs))} and ${claim('reachedB', tallies[1].keptBest, count(tallies[1].keptBest))} of ${claim('runsB', tallies[1].runs, count(tallies[1].runs))} would come by chance with this probability, ${verdict(reached, 'their rates of reaching it differ')}.`,
  ];
}

// What the panel shows of a study done, `shown`, its configurations and their tallies, where the
// suite's best score is `best`: each configuration and how often and when its runs reached that
// score, the tables, the chart's series, the statistics, and the runs as CSV.
export function studyResults({ configs, tallies }, best) {
  const iterations = Math.max(...tallies.map((tally) => tally.perIteration.length));
  return {
    configs: configs.map((config, index) => ({
      title: configTitle(config, index),
      reached: reachedWords(tallies[index], best),
    })),
    final: finalTable(tallies),
    reached: reachedTable(tallies, iterations),
    series: tallies.map(perIterationSeries),
    chartWords: chartWords(tallies),
    statistics: statistics(tallies),
    csv: studyCsv(tallies),
  };
}
