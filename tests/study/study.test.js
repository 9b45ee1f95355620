// antorder-study, whose program ANTORDER_STUDY gives: for a sample of seeds, the first and the
// last a run may have among them, and for every option set of the trace's tests, each row is what
// the search, computed again from its description, comes to with that seed; its CSV follows
// RFC 4180, and its numbers are the search's own, to the last bit.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { programOutput } from '../wasi_run.js';
import { BUILT_IN, RUNS, independentSearch } from '../search.js';

// The records of a study's CSV, each by its header's names: a header line, then a record a line,
// each line ended with CR LF, no field quoted, since none holds a comma, a quote or a line end.
function recordsOf(csv) {
  assert.match(csv, /^[^"]*\r\n$/, 'CR LF line ends, and nothing quoted');
  const [header, ...lines] = csv.slice(0, -2).split('\r\n');
  const names = header.split(',');
  return lines.map((line) => {
    const cells = line.split(',');
    assert.equal(cells.length, names.length, line);
    return Object.fromEntries(names.map((name, k) => [name, cells[k]]));
  });
}

// The study of the seeds `seeds` with the parameters `changed` gives, as its records.
const study = (seeds, changed, more = []) =>
  recordsOf(
    programOutput(process.env.ANTORDER_STUDY, [
      '--seeds',
      seeds,
      ...Object.entries(changed)
        .filter(([name]) => name !== 'seed')
        .flatMap(([name, value]) => [`--${name}`, String(value)]),
      ...more,
    ]),
  );

// A float as a study writes it reads back as that float; a double as that double.
const isFloat = (text, value) => Math.fround(Number(text)) === value;

// What a run of the independent search came to, as the study's row names it.
function assertRow(row, run) {
  const { parameters } = run;
  const kept = run.iterations.map(({ scores, kept: ant }) => scores[ant - 1]);
  const best = Math.max(...kept);
  const last = run.iterations.at(-1);
  const moves = run.iterations.flatMap(({ passes }) => passes.flatMap(({ moves: m }) => m));
  const where = `seed ${parameters.seed}`;
  assert.deepEqual(
    [row.seed, Number(row.q0), Number(row.rho), row.iterations, row.keep],
    [
      String(parameters.seed),
      parameters.q0,
      parameters.rho,
      String(parameters.iterations),
      parameters.keep,
    ],
    where,
  );
  assert.ok(isFloat(row.first_score, kept[0]), `${where}: first ${row.first_score}`);
  assert.ok(isFloat(row.best_score, best), `${where}: best ${row.best_score}`);
  assert.equal(Number(row.best_iteration), kept.indexOf(best) + 1, where);
  assert.ok(isFloat(row.last_score, kept.at(-1)), `${where}: last ${row.last_score}`);
  assert.equal(row.last_ordering, last.tours[last.kept - 1].slice(0, -1).join(' '), where);
  assert.equal(row.kept_suite_best, String(kept.includes(run.instance.scoreRange[1])), where);
  const ruled = (rule) => String(moves.filter((move) => move.rule === rule).length);
  assert.deepEqual([row.trail_moves, row.faults_moves], [ruled('trail'), ruled('faults')], where);
}

// Seeds at both ends of the generator's states, and a few between.
const SEEDS = [
  ['1-3', [1, 2, 3]],
  ['12345', [12345]],
  ['2147483645-2147483646', [2147483645, 2147483646]],
];

for (const [args, changed] of RUNS) {
  test(`each row is what the search comes to with its seed: ${args.join(' ') || 'no options'}`, () => {
    const sample = changed.iterations === 1000 ? SEEDS.slice(2) : SEEDS;
    for (const [seeds, each] of sample) {
      const rows = study(seeds, changed);
      assert.equal(rows.length, each.length, seeds);
      rows.forEach((row, k) =>
        assertRow(row, independentSearch({ ...BUILT_IN, ...changed, seed: each[k] })),
      );
    }
  });
}

test('a row for each iteration gives its kept score and its kept ant', () => {
  const changed = { q0: 0.9, rho: 0.25, iterations: 40, keep: 'largest' };
  const rows = study('6-7', changed, ['--per-iteration']);
  assert.equal(rows.length, 2 * 40);
  for (const seed of [6, 7]) {
    const run = independentSearch({ ...BUILT_IN, ...changed, seed });
    assert.deepEqual(
      rows.filter((row) => row.seed === String(seed)).map((row) => [row.iteration, row.kept_ant]),
      run.iterations.map(({ kept }, i) => [String(i + 1), String(kept)]),
    );
    rows
      .filter((row) => row.seed === String(seed))
      .forEach((row, i) => {
        const { scores, kept } = run.iterations[i];
        assert.ok(isFloat(row.kept_score, scores[kept - 1]), row.kept_score);
      });
  }
});

test('without options it studies seeds 1 to 1,000 of antorder’s own search, in order', () => {
  const rows = recordsOf(programOutput(process.env.ANTORDER_STUDY));
  assert.deepEqual(
    rows.map((row) => row.seed),
    Array.from({ length: 1000 }, (_, k) => String(k + 1)),
  );
  assert.deepEqual(
    [...new Set(rows.map((row) => [row.q0, row.rho, row.iterations, row.keep].join()))],
    ['0.5,0.8,100,smallest'],
  );
});
