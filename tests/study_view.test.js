// The Many seeds panel without a browser: studies run through the page's state, part by part, with
// antorder-study, whose path ANTORDER_STUDY gives, as the page runs it; each sentence and table of
// the results read for its meaning and checked against what SciPy and NumPy (Debian's
// python3-scipy) compute from the program's whole CSV, A12 from its definition, pair by pair. And
// the refusals, cancelling, and the address.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { expectClaims, readWords } from './claims.js';
import { programOutput, runProgram } from './wasi_run.js';
import { readAddress } from '../web/address.js';
import { stepPageView } from '../web/page_view.js';
import * as State from '../web/state.js';
import { fisherExact, magnitudeOf, mannWhitney } from '../web/statistics.js';
import { studyPanelView, studyResults } from '../web/study_view.js';

const STUDY = process.env.ANTORDER_STUDY;
const opened = State.initialState(JSON.parse(programOutput(process.env.ANTORDER_TRACE)));
const BEST = opened.program.trace.instance.scoreRange[1];

// antorder-study's result for a part the state asks for, as the page hands it back.
function partResult({ serial, runs, iterations }) {
  const { status, stdout, stderr } = runProgram(STUDY, runs);
  return status === 2
    ? { serial, status, said: stderr.trim() }
    : { serial, status, runs: stdout, iterations: programOutput(STUDY, iterations) };
}

// The state once the study of `configs` has run every part it asks for.
function studied(state, configs) {
  let current = State.askStudy(state, configs);
  while (current.studyRequest !== null) {
    current = State.studied(current, partResult(current.studyRequest));
  }
  return current;
}

// A configuration: the program's, with `changes`, for `seeds` seeds.
const config = (changes, seeds = '1000') => ({ ...opened.study.fields[0], ...changes, seeds });

// The CSV of a whole study of `config` by the program in one run, of runs or of iterations.
const wholeCsv = ({ seeds, ...options }, more = []) =>
  programOutput(STUDY, [
    ...Object.entries(options).flatMap(([name, value]) => [`--${name}`, value]),
    ...['--seeds', `1-${seeds}`, ...more],
  ]);

// What /usr/bin/python3 prints as JSON of the script `script`, given `input` as JSON.
function python(script, input) {
  const run = spawnSync('/usr/bin/python3', ['-c', script], {
    input: JSON.stringify(input),
    encoding: 'utf8',
    maxBuffer: 1 << 26,
  });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

// Of two studies' CSV, of runs and of iterations: the Mann-Whitney U test (two-sided, asymptotic,
// with the tie correction), A12 pair by pair, Fisher's exact test, and of each study its runs, the
// first iterations that reached the best, their quartiles, the runs ending on each score, and
// the quartiles of each iteration's kept score.
const EXPECTED = `
import json, sys
import numpy as np
from scipy.stats import mannwhitneyu, fisher_exact
def read(csv):
    names, *lines = csv.strip().split('\\r\\n')
    return [dict(zip(names.split(','), line.split(','))) for line in lines]
def study(runs, iterations):
    runs, f32 = read(runs), lambda text: float(np.float32(text))
    finals = np.array([f32(run['last_score']) for run in runs])
    firsts = [int(run['best_iteration']) for run in runs if run['kept_suite_best'] == 'true']
    kept = np.array([f32(row['kept_score']) for row in read(iterations)]).reshape(len(runs), -1)
    return finals, {'runs': len(runs), 'firsts': firsts,
        'quartiles': np.percentile(firsts, [25, 50, 75]).tolist() if firsts else None,
        'finals': {repr(v): int((finals == v).sum()) for v in np.unique(finals)},
        'series': np.percentile(kept, [25, 50, 75], axis=0).tolist()}
(a, sa), (b, sb) = [study(*csv) for csv in json.load(sys.stdin)]
reached = [len(sa['firsts']), len(sb['firsts'])]
pairs = [(a[:, None] > b).mean(), (a[:, None] == b).mean()]
print(json.dumps({'mwu': list(mannwhitneyu(a, b, method='asymptotic')), 'pairs': pairs,
    'fisher': fisher_exact([[reached[0], len(a) - reached[0]], [reached[1], len(b) - reached[1]]])[1],
    'studies': [sa, sb]}))`;

const near =
  (expected, tolerance = 1e-9) =>
  ({ value }) =>
    Math.abs(value - expected) <= tolerance;
// A p-value within 1e-9 of SciPy's, relative to it, the stricter for p below 1.
const nearP = (expected) => near(expected, 1e-9 * Math.max(expected, Number.MIN_VALUE));
const verdictOf = (p) => ({
  alpha: 0.05,
  side: p < 0.05 ? 'below' : 'above',
  verdict: p < 0.05 ? 'differ' : 'no evidence',
});
const isConfig = ({ value }) => ['A', 'B'].includes(value);
const WORDS = { ever: 'ever', average: 'median' };

// The studies the tests run: the panel's own (with ANTORDER_QUICK, of 300 seeds each, where its
// p-values no longer underflow), two that differ in their options and their numbers of seeds,
// and a configuration against itself.
const STUDIES = [
  opened.study.fields.map((one) => (process.env.ANTORDER_QUICK ? { ...one, seeds: '300' } : one)),
  [
    config({ q0: '0.9', rho: '0.9', iterations: '40', keep: 'largest' }, '400'),
    config({ q0: '0.95', iterations: '2', keep: 'largest' }, '300'),
  ],
  [config({ q0: '0.9', rho: '0.5', iterations: '30' }, '300'), config({ q0: '0.2' }, '250')],
  [config({ iterations: '20' }, '200'), config({ iterations: '20' }, '200')],
];

for (const configs of STUDIES) {
  test(`a study of ${JSON.stringify(configs)}: its results, recomputed`, () => {
    const results = studyResults(studied(opened, configs).study.shown, BEST);
    const csv = configs.map((one) => [wholeCsv(one), wholeCsv(one, ['--per-iteration'])]);
    const { mwu, pairs, fisher, studies } = python(EXPECTED, csv);
    const rowsOfB = csv[1][0].slice(csv[1][0].indexOf('\n') + 1);
    assert.equal(results.csv, csv[0][0] + rowsOfB, 'the CSV saved');

    const [mwuWords, a12Words, fisherWords] = results.statistics;
    const a12 = pairs[0] + pairs[1] / 2;
    const [u, p] = mwu;
    expectClaims(mwuWords, { config: isConfig, u, p: nearP(p), ...verdictOf(p) }, 'U');
    expectClaims(a12Words, {
      config: isConfig,
      a12: near(a12, 1e-12),
      direction: 'higher',
      larger: near(100 * pairs[0]),
      tied: near(100 * pairs[1]),
      magnitude: magnitudeOf(a12),
    });
    const [a, b] = studies;
    const counts = { reachedA: a.firsts.length, reachedB: b.firsts.length, runsA: a.runs };
    Object.assign(counts, { runsB: b.runs, config: isConfig });
    expectClaims(fisherWords, { p: nearP(fisher), ...counts, ...verdictOf(fisher), ever: 'ever' });

    studies.forEach((one, k) => {
      const { title, reached } = results.configs[k];
      const { q0, rho, iterations, keep, seeds } = configs[k];
      const [q1, median, q3] = (one.quartiles ?? []).map((value) => near(value));
      const asked = { q0: Number(q0), rho: Number(rho), iterations: Number(iterations), keep };
      expectClaims(title, { config: 'AB'[k], ...asked, least: 1, seeds: Number(seeds) });
      const { runs, firsts } = one;
      const spread = one.quartiles?.[0] === one.quartiles?.[2] ? undefined : q3;
      const quartiles = firsts.length ? { q1, median, q3: spread, ...WORDS } : { ever: 'ever' };
      expectClaims(reached, { reached: firsts.length, runs, best: BEST, ...quartiles });
      const series = results.series[k];
      [series.low, series.median, series.high].forEach((drawn, q) =>
        drawn.forEach((value, i) => assert.ok(near(one.series[q][i])({ value }), `${k} ${q} ${i}`)),
      );
    });

    // A row a score any run ended on, from the highest, with the runs of each that ended on it.
    const scores = [...new Set(studies.flatMap((one) => Object.keys(one.finals).map(Number)))];
    scores.sort((x, y) => y - x);
    assert.deepEqual(
      results.final.rows.map(({ cells }) => Number(cells[0])),
      scores.map((score) => Number(score.toFixed(2))),
    );
    results.final.rows.forEach(({ cells: [, ...cells] }, r) =>
      cells.forEach((cell, k) => {
        const runs = studies[k].finals[String(scores[r])] ?? 0;
        expectClaims(cell, { runs, share: near((100 * runs) / studies[k].runs) });
      }),
    );

    // A row a range of iterations, each ending where it doubles, up to the longest run, then the
    // runs that never reached the best.
    const longest = Math.max(...configs.map(({ iterations }) => Number(iterations)));
    results.reached.rows.forEach(({ cells: [label, ...cells] }, r) => {
      const ends = label.claims?.map(({ value }) => value) ?? [];
      const [low, high] = [ends[0], ends.at(-1)];
      const never = label.text === 'never';
      if (!never) {
        assert.deepEqual([low, high], [r === 0 ? 1 : 2 ** (r - 1) + 1, Math.min(longest, 2 ** r)]);
      }
      cells.forEach((cell, k) => {
        const { firsts, runs } = studies[k];
        const within = firsts.filter((at) => at >= low && at <= high).length;
        expectClaims(cell, { runs: never ? runs - firsts.length : within });
      });
    });
    assert.equal(results.reached.rows.at(-2).cells[0].claims.at(-1).value, longest);
    const [medianA, medianB] = studies.map(({ series }) => near(series[1].at(-1)));
    expectClaims(results.chartWords, { config: isConfig, medianA, medianB, average: 'median' });
    expectClaims(results.reached.rows.at(-1).cells[0], { never: 'never' });
    [results.final, results.reached].forEach(({ caption }) => readWords(caption, caption.text));
  });
}

test('the statistics of samples with ties, all tied, and of mirrored tables, as SciPy has them', () => {
  // Each a pair of samples, apart by "|".
  const samples = [
    '1 1 2 3 3 3 | 2 3 4 4',
    '7 8 9 10 11 12 13 | 1 2 3 4 5 6 7.5 8.5',
    '.58 .58 | .58',
  ].map((pair) => pair.split(' | ').map((sample) => sample.split(' ').map(Number)));
  const tables = [
    [42, 300, 69, 300],
    [133, 300, 173, 300],
    [0, 5, 5, 5],
    [5, 5, 5, 5],
  ];
  const [tests, fishers] = python(
    `import json, sys
from scipy.stats import mannwhitneyu, fisher_exact
samples, tables = json.load(sys.stdin)
print(json.dumps([[list(mannwhitneyu(a, b, method='asymptotic')) for a, b in samples],
    [fisher_exact([[a, n - a], [b, m - b]])[1] for a, n, b, m in tables]]))`,
    [samples, tables],
  );
  const counted = (values) =>
    values.reduce((map, v) => map.set(v, (map.get(v) ?? 0) + 1), new Map());
  samples.forEach(([a, b], k) => {
    const { u, p } = mannWhitney(counted(a), counted(b));
    assert.deepEqual([u, nearP(tests[k][1])({ value: p })], [tests[k][0], true], `${a} | ${b}`);
  });
  tables.forEach((table, k) => assert.ok(nearP(fishers[k])({ value: fisherExact(...table) })));
  const magnitudes = [
    [0.71, 'large'],
    [0.29, 'large'],
    [0.7099, 'medium'],
    [0.36, 'medium'],
  ];
  magnitudes.push([0.6399, 'small'], [0.44, 'small'], [0.5599, 'negligible']);
  magnitudes.forEach(([a12, magnitude]) => assert.equal(magnitudeOf(a12), magnitude, `${a12}`));
});

test('refuses seeds the page does not run, and an option the program refuses, with the field', () => {
  for (const seeds of ['0', '10001', '1e3', '', '2.5']) {
    const typed = [config({}, seeds), config({})];
    const refused = State.askStudy(opened, typed);
    assert.equal(refused.study.fields, typed, 'the fields stay as typed');
    const view = studyPanelView(refused.study);
    expectClaims(view.status, { value: seeds, least: 1, most: 10000 }, `"${seeds}"`);
    assert.deepEqual(
      [view.invalid, refused.focus, refused.studyRequest],
      ['study-0-seeds', 'study-0-seeds', null],
    );
  }
  const refused = studied(opened, [config({}), config({ rho: '0' })]);
  const view = studyPanelView(refused.study);
  assert.match(view.status.text, /^antorder-study: --rho takes .*, not "0"$/);
  assert.deepEqual(
    [view.invalid, refused.focus, refused.study.shown],
    ['study-1-rho', 'study-1-rho', null],
  );
  assert.deepEqual(refused.study.refusal.words.claims, [], 'the program speaks for itself');
  const asked = State.askStudy(opened, [config({}), config({})]);
  const unnamed = State.studied(asked, { serial: 1, status: 2, said: 'antorder-study: no' });
  assert.deepEqual([unnamed.study.refusal.field, unnamed.focus], [null, null]);
});

test('shows its progress, and drops a part of a study cancelled, replaced or not what it asked', () => {
  const asked = State.askStudy(opened, [config({}, '300'), config({}, '300')]);
  const first = State.studied(asked, partResult(asked.studyRequest));
  const { progress, status } = studyPanelView(first.study);
  assert.deepEqual([progress.value, progress.max], [50, 600]);
  expectClaims(status, { runs: 600 });
  assert.deepEqual(
    [asked.study.serial, asked.studyRequest.serial, first.studyRequest.serial],
    [1, 1, 1],
    'a study asked is numbered, and each of its parts with it',
  );
  const failed = State.studied(asked, { serial: 1, failure: 'why' });
  assert.deepEqual([failed.study.running, failed.study.failure], [null, 'why']);
  const late = partResult(first.studyRequest);
  const cancelled = State.cancelStudy(first);
  assert.deepEqual([cancelled.study.running, cancelled.focus], [null, 'study-run']);
  assert.equal(State.studied(cancelled, late), cancelled);
  const replaced = State.askStudy(first, [config({}, '5'), config({}, '5')]);
  assert.equal(State.studied(replaced, late), replaced);
  const broken = State.studied(first, { ...late, runs: late.runs.replace('\r\n1,', '\r\n2,') });
  assert.equal(
    studyPanelView(broken.study).status.text,
    'antorder-study did not write its study (its rows are not those of seeds 1 to 50).',
  );
});

test('the address names the study, and an address that names one runs it', () => {
  const configs = [config({ q0: '0.9' }, '20'), config({ keep: 'largest' }, '30')];
  const done = studied(opened, configs);
  const address = stepPageView(done).address;
  assert.match(address, /&study=0\.9,0\.8,100,smallest,20;0\.5,0\.8,100,largest,30$/);
  assert.deepEqual(readAddress(address).study, configs);
  assert.equal(State.followAddress(done, address).studyRequest, null, 'not run again');
  const followed = State.followAddress(
    opened,
    address.replace('iteration=1', 'seed=9&iteration=1'),
  );
  assert.deepEqual([followed.study.fields, followed.request.options.seed], [configs, '9']);
  assert.notEqual(followed.studyRequest, null);
  for (const study of ['0.5,0.8,100,smallest,20', '1,2,3,4;1,2,3,4,5', 'a;b;c']) {
    const refused = State.followAddress(opened, `#study=${study}`);
    assert.match(
      refused.refusal.words.text,
      /^The address's study, ".*", is not two configurations/,
    );
  }
});
