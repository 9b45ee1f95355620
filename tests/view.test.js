// What the page says, read for its meaning (reader.js): every step of the program's run, of runs
// a learner may ask for, and of 50 runs of random options; what it says of each run as a whole,
// its procedure, title, differences from the textbook and comparison; and the page's own text
// around the replay, its facts written in. The trace is antorder-trace's, whose path
// ANTORDER_TRACE gives.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { test } from 'node:test';
import { programOutput } from './wasi_run.js';
import { expectClaims, numbers, writes } from './claims.js';
import { formulaHolds, readRun } from './reader.js';
import { independentSearch } from './search.js';
import { parseReport } from '../web/chart.js';
import { differences, facts, procedure } from '../web/procedure.js';
import {
  comparison,
  finalOrdering,
  keptScores,
  optionsOf,
  runOf,
  runTitle,
  traceArguments,
} from '../web/run.js';

const traceOf = (args = []) => JSON.parse(programOutput(process.env.ANTORDER_TRACE, args));
const trace = traceOf();
const report = parseReport(
  fs.readFileSync(new URL('expected_report.txt', import.meta.url), 'latin1'),
);

// Under mutation testing (ANTORDER_QUICK=1), whose every mutant runs these tests again, the
// program's run is read for its first ten iterations, and each other run for two.
const QUICK = process.env.ANTORDER_QUICK === '1';
// A claim of the count `value`, written as the count.
const written = (value) => (c) => c.value === value && writes(c.text, value);
const iterations = (count) => (QUICK ? ['--iterations', String(Math.min(count, 2))] : []);

test("every step of the program's run reads true, and the steps that ask are a move, a local update and an end", () => {
  const read = QUICK ? traceOf(['--iterations', '10']) : trace;
  assert.deepEqual([...readRun(read)].sort(), ['end', 'local', 'move']);
});

// Runs a learner may ask for: every draw to the faults or to the trail, updates that forget the
// old level or barely move it, the other rule, a seed whose weights tie to four digits where they
// do not, a q0 a hair above a draw's q, and the smallest rho, whose updates single precision loses.
for (const args of [
  ['--q0', '0', '--iterations', '30'],
  ['--q0', '1', '--iterations', '30'],
  ['--rho', '1', '--iterations', '30'],
  ['--keep', 'largest'],
  ['--seed', '1'],
  ['--seed', '2147483646', '--q0', '0', '--rho', '0.999999', '--iterations', '10'],
  ['--rho', '0.000001', '--iterations', '10'],
  ['--rho', '0.000000000000001', '--iterations', '5'],
  ['--q0', '0.4135563076', '--iterations', '5'],
]) {
  test(`every step of a changed run reads true: ${args.join(' ')}`, () => {
    readRun(traceOf([...args, ...iterations(100)]));
  });
}

// The options of a random run, from a fixed sequence of draws: a seed, q0 and rho with up to 15
// decimal places, the smallest rho now and then, 1 to 12 iterations, either rule.
function* randomOptions(count) {
  let state = 20261211;
  const next = () => (state = (state * 48271) % 2147483647) / 2147483647;
  for (let k = 0; k < count; ++k) {
    const decimal = () =>
      next()
        .toFixed(1 + Math.floor(next() * 15))
        .replace(/\.?0+$/, '') || '0';
    const rho = k % 10 === 0 ? '0.000000000000001' : decimal();
    yield [
      '--seed',
      String(1 + Math.floor(next() * 2147483645)),
      '--q0',
      decimal(),
      '--rho',
      rho === '0' ? '1' : rho,
      '--iterations',
      String(1 + Math.floor(next() * 12)),
      '--keep',
      next() < 0.5 ? 'smallest' : 'largest',
    ];
  }
}

test('every step of 50 runs of random options reads true', () => {
  for (const args of randomOptions(50)) {
    readRun(traceOf([...args, ...iterations(Number(args[7]))]));
  }
});

// What each line of the procedure must claim.
const PROCEDURE_CLAIMS = {
  trail: ['side', 'candidates', 'best'],
  faults: ['candidates', 'best'],
  local: ['when', 'formula'],
  score: ['formula'],
  select: ['best', 'tie'],
  global: ['reinforced', 'formula'],
};

// What the page says of a run as a whole, read against the search computed again: its
// procedure, which run it is, how it differs from the textbook, and what it came to.
for (const args of [
  [],
  ['--keep', 'largest', '--q0', '0.9', '--rho', '0.25', '--iterations', '40', '--seed', '7'],
]) {
  test(`what the page says of the run as a whole reads true: ${args.join(' ') || 'the program’s run'}`, () => {
    const run = traceOf(args);
    const truth = independentSearch(run.parameters);
    const { parameters } = run;
    const best = { largest: 'largest', most: 'most', [parameters.keep]: parameters.keep };
    const truths = {
      side: 'below',
      candidates: 'not taken',
      best: (c) => best[c.text] === c.value,
      when: 'after',
      tie: 'lowest',
      reinforced: 'kept',
      formula: formulaHolds,
    };
    const lines = procedure(parameters);
    const lit = ['starts', 'pass', 'trail', 'faults', 'home', 'local', 'select', 'global'];
    assert.ok(
      lit.every((name) => lines.some((line) => line.name === name)),
      'a line for each that a step lights',
    );
    for (const { words, name } of lines) {
      assert.notEqual(words.text, '', `${name}: words`);
      const keys = PROCEDURE_CLAIMS[name] ?? [];
      expectClaims(words, Object.fromEntries(keys.map((key) => [key, truths[key]])), name);
    }
    const own = args.length === 0;
    const q0 = (c) => c.value === parameters.q0 && Number(c.text) === parameters.q0;
    const rho = (c) => c.value === parameters.rho && Number(c.text) === parameters.rho;
    expectClaims(
      runTitle(runOf(run, own ? null : optionsOf(trace))),
      {
        run: own ? 'program' : 'changed',
        seed: parameters.seed,
        q0,
        rho,
        iterations: parameters.iterations,
        keep: parameters.keep,
      },
      'the title',
    );
    readDifferences(differences(run), truth);
  });
}

// How the search differs from the textbook, each number worked out again from the search.
function readDifferences([evaporates, greedy, deposit, directed], truth) {
  const moves = truth.iterations.flatMap((it) => it.passes.flatMap((pass) => pass.moves));
  let [all, untaken] = [0, 0];
  for (const it of truth.iterations) {
    it.passes.forEach((pass, p) => {
      const before = p === 0 ? it.pheromoneAtStart : it.passes[p - 1].pheromone;
      before.forEach((row, a) =>
        row.forEach((was, b) => {
          const taken = pass.moves.some(({ from, to }) => from === a + 1 && to === b + 1);
          [all, untaken] = [
            all + (was !== pass.pheromone[a][b]),
            untaken + (was !== pass.pheromone[a][b] && !taken),
          ];
        }),
      );
    });
  }
  expectClaims(
    evaporates,
    { when: 'after', edges: 'taken', localChanges: written(all), untaken: written(untaken) },
    'every level evaporates',
  );
  expectClaims(
    greedy,
    { faultsMoves: written(moves.filter(({ rule }) => rule === 'faults').length), best: 'most' },
    'the greedy branch',
  );
  const deposits = truth.iterations.map((it) => 1 / it.scores[it.kept - 1]);
  const [low, high] = [Math.min(...deposits), Math.max(...deposits)];
  expectClaims(
    deposit,
    {
      numerator: 1,
      better: 'higher',
      deposits: 'less',
      keepRule: 'largest',
      detects: 'earlier',
      reinforcedLess: 'reinforced less',
      leastDeposit: (c) => writes(c.text, low),
      mostDeposit: low === high ? undefined : (c) => writes(c.text, high),
    },
    'the deposit',
  );
  const last = truth.iterations.at(-1).pheromone;
  const [from, to] = directed.claims
    .filter(({ key }) => key === 'from' || key === 'to')
    .slice(0, 2)
    .map(({ value }) => value);
  const gap = Math.abs(last[from - 1][to - 1] - last[to - 1][from - 1]);
  assert.ok(
    last.every((row, a) => row.every((level, b) => Math.abs(level - last[b][a]) <= gap)),
    'the most directed edge',
  );
  expectClaims(
    directed,
    {
      when: 'after',
      lastIteration: 'last',
      from: (c) => [from, to].includes(c.value),
      to: (c) => [from, to].includes(c.value),
      level: (c) => Math.fround(c.value) === last[c.of.from - 1][c.of.to - 1],
    },
    'the directed trail',
  );
}

// What a run came to, found from its report, or from each iteration's scores under its rule, and
// from each draw against q0.
const LABELS = {
  highest: 'highest',
  first: 'first',
  ordering: 'last',
  trail: 'trail',
  faults: 'most new faults',
};
function cameTo(run, scores = null) {
  const pick = run.parameters.keep === 'largest' ? Math.max : Math.min;
  const kept = scores ?? run.iterations.map((it) => pick(...it.scores));
  const highest = Math.max(...kept);
  const last = run.iterations.at(-1);
  const draws = run.iterations
    .flatMap((it) => it.passes.flatMap((pass) => pass.moves))
    .filter(({ draw }) => draw !== null);
  const trail = draws.filter(({ draw }) => draw / 32767 < run.parameters.q0).length;
  return {
    highest: (c) => writes(c.text, highest),
    first: kept.findIndex((s) => s.toFixed(6) === highest.toFixed(6)) + 1,
    ordering: last.tours[last.scores.indexOf(pick(...last.scores))].slice(0, -1),
    trail,
    faults: draws.length - trail,
  };
}

test('the program’s last ordering reads as its report ends, and its run takes no options', () => {
  const ordering = report.finalTour.slice(0, -1);
  expectClaims(finalOrdering(keptScores(trace).finalTour), { ordering }, 'the last ordering');
  assert.equal(finalOrdering(keptScores(trace).finalTour).text, ordering.join(', '));
  assert.deepEqual(traceArguments(null), []);
});

test('the comparison says what each run came to, as its report, its rule and its draws give it', () => {
  for (const args of [
    ['--q0', '0'],
    ['--keep', 'largest'],
    ['--seed', '1'],
  ]) {
    const changed = traceOf(args);
    const table = comparison(trace, changed);
    assert.deepEqual(table.headings, ['', 'Program’s run', 'Changed run']);
    assert.notEqual(table.caption.text, '', 'a caption');
    for (const { cells } of table.rows) {
      const label = cells[0].claims[0].value;
      const key = Object.keys(LABELS).find((name) => LABELS[name] === label);
      expectClaims(cells[0], { label: LABELS[key] }, 'a label');
      expectClaims(cells[1], { [key]: cameTo(trace, report.scores)[key] }, `the program's ${key}`);
      expectClaims(cells[2], { [key]: cameTo(changed)[key] }, `${args.join(' ')}: ${key}`);
    }
  }
});

// The page's own text around the replay, as a reader reads it once the page has written its facts
// in: the template's main part, its tags dropped.
const template = fs.readFileSync(new URL('../web/antorder.html.in', import.meta.url), 'utf8');
const known = facts(trace);
const pageText = /<main>([\s\S]*)<\/main>/
  .exec(template)[1]
  .replace(/<span data-fact="(\w+)">…<\/span>/g, (_, name) => String(known[name]))
  .replace(/<[^>]+>/g, '')
  .replace(/\s+/g, ' ');
const stated = (pattern) => {
  const found = pattern.exec(pageText);
  assert.ok(found, `the page says ${pattern}`);
  return found.slice(1).map(Number);
};

test("the page's text gives the suite's costs, tau0 and the score's range true to the suite", () => {
  assert.doesNotMatch(pageText, /undefined/, 'every fact written in');
  const { instance } = trace;
  const costs = numbers(/every row of which then reads ([\d., ]+)\./.exec(pageText)[1]);
  const [cycleText, cycle] = /The reference cycle ([\d →]+) costs (\d+)/.exec(pageText).slice(1);
  const tour = numbers(cycleText);
  assert.equal(
    tour.slice(1).reduce((sum, t) => sum + costs[t - 1], 0),
    Number(cycle),
  );
  const [n, again, tau0] = stated(/tau0 = 1 \/ \((\d+) × (\d+)\) = (\d+\.\d+)/);
  assert.ok(
    writes(String(tau0), 1 / (n * again)) && n === instance.faultMatrix.length,
    `tau0 = ${tau0}`,
  );
  const [nm, twoN, low, high] = stated(
    /1 − S \/ (\d+) − 1 \/ (\d+)\. It ranks .* between (\d\.\d+) and (\d\.\d+) for this suite/,
  );
  const ranks = (order) =>
    instance.faultMatrix[0].reduce(
      (sum, _, x) => sum + order.findIndex((t) => instance.faultMatrix[t - 1][x]) + 1,
      0,
    );
  const orders = (left) =>
    left.length === 0
      ? [[]]
      : left.flatMap((t) => orders(left.filter((u) => u !== t)).map((rest) => [t, ...rest]));
  const scores = orders([1, 2, 3, 4, 5]).map((order) => 1 - ranks(order) / nm - 1 / twoN);
  assert.deepEqual(
    [nm, twoN, low, high],
    [25, 10, ...[Math.min(...scores), Math.max(...scores)].map((s) => Number(s.toFixed(2)))],
  );
});

test("the page's text names the generator so that every draw of the trace follows from the seed", () => {
  const [seed, multiplier, modulus, shift, limit] = stated(
    /seeded with (\d+): each of its values is the one before times (\d+), modulo (\d+), and a draw is that value shifted right by (\d+) bits .* a number from 0 to (\d+)\./,
  );
  let value = seed;
  for (const it of trace.iterations) {
    const draws = [
      ...it.startDraws,
      ...it.passes.flatMap((pass) => pass.moves.map(({ draw }) => draw)),
    ];
    for (const draw of draws.filter((d) => d !== null)) {
      value = (value * multiplier) % modulus;
      assert.equal(draw, Math.floor(value / 2 ** shift));
    }
  }
  assert.equal(limit, Math.floor((modulus - 1) / 2 ** shift));
  assert.match(
    pageText,
    /For each move to a test it draws a number .*; the move back to its start draws none\./,
  );
});

test('"above" and "below" in the page\'s text name what the page puts there', () => {
  const at = (pattern) => template.search(pattern);
  for (const [said, thing] of [
    [/the replay below shows the program's run/, /id="replay"/],
    [/watch that run below/, /id="replay"/],
    [/Click a dot to see\s+that iteration's end in the replay below/, /id="replay"/],
  ]) {
    assert.ok(at(said) >= 0 && at(said) < at(thing), `${said} stands above ${thing}`);
  }
  assert.ok(
    at(/The report at the\s+end of the page/) < at(/<h2>The report<\/h2>/),
    'the report at the end',
  );
  assert.ok(!/report above/.test(template), 'no report above');
});
