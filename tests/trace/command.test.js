// The command lines of antorder-trace and antorder-study, whose programs ANTORDER_TRACE and
// ANTORDER_STUDY give: every form they refuse ends with status 2, nothing on standard output and
// one line on standard error that names the option and the value, each kind of refusal in the
// same words in both; --help (or -h) and --version answer on standard output with status 0.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { runProgram } from '../wasi_run.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const trace = (args) => runProgram(process.env.ANTORDER_TRACE, args);

// Each refused command line, with the argument its message must name and the value it must quote.
const REFUSED = [
  [['--q0', '-0.5'], '--q0', '-0.5'],
  [['--q0', 'nan'], '--q0', 'nan'],
  [['--q0', '0,5'], '--q0', '0,5'],
  [['--q0', '5e-1'], '--q0', '5e-1'],
  [['--q0', '.'], '--q0', '.'],
  [['--q0', '0.1234567890123456'], '--q0', '0.1234567890123456'],
  [['--q0', '1.5'], '--q0', '1.5'],
  [['--q0', '10'], '--q0', '10'],
  [['--rho', '0'], '--rho', '0'],
  [['--rho', '0.0'], '--rho', '0.0'],
  [['--rho', '1.0001'], '--rho', '1.0001'],
  [['--rho', 'inf'], '--rho', 'inf'],
  [['--seed', '0'], '--seed', '0'],
  [['--seed', '2147483647'], '--seed', '2147483647'],
  [['--seed', '99999999999999999999'], '--seed', '99999999999999999999'],
  [['--seed', '5x'], '--seed', '5x'],
  [['--seed', '+5'], '--seed', '+5'],
  [['--seed', ' 5'], '--seed', ' 5'],
  [['--seed='], '--seed', ''],
  [['--iterations', '0'], '--iterations', '0'],
  [['--iterations', '1001'], '--iterations', '1001'],
  [['--iterations', '1e3'], '--iterations', '1e3'],
  [['--iterations', '10.0'], '--iterations', '10.0'],
  [['--keep', 'Largest'], '--keep', 'Largest'],
  [['--keep', ''], '--keep', ''],
  [['--seed'], '--seed', null],
  [['--seed', '7', '--rho'], '--rho', null],
  [['--version=2'], '--version', '2'],
  [['--verbose'], '--verbose', null],
  [['-s', '7'], '-s', null],
  [['12345'], '12345', null],
  [['--seed', '7', 'extra'], 'extra', null],
  [['--q0', 'a\nb'], '--q0', 'a\\nb'],
];

for (const [args, named, value] of REFUSED) {
  test(`refuses ${JSON.stringify(args)}: status 2, no output, one line naming ${named}`, () => {
    const { status, stdout, stderr } = trace(args);
    assert.equal(status, 2);
    assert.equal(stdout, '');
    assert.match(stderr, /^antorder-trace: [^\n]+\n$/);
    assert.ok(stderr.includes(named), stderr);
    if (value !== null) {
      assert.ok(stderr.includes(`"${value}"`), stderr);
    }
  });
}

// Each kind of refusal, whole, as each program words it: the program's name, and the options it
// takes, differ; the words do not.
const PROGRAMS = {
  'antorder-trace': [process.env.ANTORDER_TRACE, '--seed, --q0, --rho, --iterations, --keep'],
  'antorder-study': [
    process.env.ANTORDER_STUDY,
    '--seeds, --q0, --rho, --iterations, --keep, --per-iteration',
  ],
};
for (const [name, [program, options]] of Object.entries(PROGRAMS)) {
  test(`${name} words each kind of refusal alike, in one line whatever the value holds`, () => {
    const said = (args) => runProgram(program, args).stderr;
    assert.equal(
      said(['-v']),
      `${name}: "-v" is not an option; the options are ${options}, --help (or -h) and --version\n`,
    );
    assert.equal(said(['--version=\t1']), `${name}: --version takes no value, not "\\t1"\n`);
    assert.equal(
      said(['--iterations']),
      `${name}: --iterations takes an integer from 1 to 1000, and no value follows it\n`,
    );
    assert.equal(
      said(['--keep', `${'x'.repeat(50)}\n`]),
      `${name}: --keep takes smallest or largest, not "${'x'.repeat(40)}..."\n`,
    );
  });

  test(`${name} answers --version with the version of the newest changelog entry`, () => {
    const changelog = fs.readFileSync(path.join(here, '..', '..', 'CHANGELOG.md'), 'utf8');
    const version = changelog.match(/^## (\S+) - /m)[1];
    assert.deepEqual(runProgram(program, ['--version']), {
      status: 0,
      stdout: `${name} ${version}\n`,
      stderr: '',
    });
  });

  test(`${name} answers -h with its usage, in 80 columns, before a refused option`, () => {
    const { status, stdout, stderr } = runProgram(program, ['-h', '--q0', '2']);
    assert.deepEqual([status, stderr], [0, '']);
    for (const option of [...options.split(', '), '--help']) {
      assert.ok(stdout.includes(option), option);
    }
    assert.deepEqual(
      stdout.split('\n').filter((line) => line.length > 80),
      [],
    );
    assert.equal(runProgram(program, ['--q0', '2', '--help']).status, 2, 'the refusal first');
  });
}
