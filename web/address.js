// The page's address, which names the run shown and its step, so that a link opens them:
// "#seed=7&q0=0.9&rho=0.8&iterations=100&keep=largest&iteration=3&step=2", the options only for
// a changed run; or in the mode in which the learner performs an iteration, the mode, the run,
// the iteration and the entry: "#mode=turn&iteration=12&entry=1"; and after them, the study of the
// Many seeds panel where there is one, each configuration's q0, rho, iterations, keep and number
// of seeds: "&study=0.5,0.8,100,smallest,1000;0.5,0.8,100,largest,1000". An address is read strictly: a
// name the page does not know, a name given twice, another mode, or an iteration, a step or an
// entry that is no whole number from 1, or beyond the run, is refused in a sentence that names it.
import { claim, said } from './claims.js';
import { RUN_OPTIONS } from './run.js';
import { indexOf, stepAt } from './steps.js';
import { STUDY_FIELDS } from './study.js';

const NAMES = ['mode', ...RUN_OPTIONS, 'iteration', 'step', 'entry', 'study'];

// The address of the step numbered `index` from 0 of `run`, a changed run with its options; or
// where `entry` is given, of that entry, numbered from 1, of the iteration the learner performs.
export function addressOf(run, index, entry = null) {
  const step = stepAt(run.shape, index);
  const options =
    run.options === null ? [] : RUN_OPTIONS.map((name) => `${name}=${run.options[name]}`);
  const where = entry === null ? [`step=${step.within}`] : [`entry=${entry}`];
  const mode = entry === null ? [] : ['mode=turn'];
  return `#${[...mode, ...options, `iteration=${step.iteration}`, ...where].join('&')}`;
}

// The address's part that names the study `configs`, two configurations, each its fields as
// written; or none, where there is no study.
export const studyAddress = (configs) =>
  configs === null
    ? ''
    : `&study=${configs.map((config) => STUDY_FIELDS.map((name) => config[name]).join(',')).join(';')}`;

// A value of the address as a refusal quotes it.
const quoted = (key, value) => claim(key, value, `"${value}"`);

// What the address `hash` asks for: the options of the run it names, each as written, or null
// for the program's run; and its iteration and step, each a number from 1, 1 where it names none.
// Or, where it cannot be read, { refused }, a sentence that says why.
export function readAddress(hash) {
  const entries = [...new URLSearchParams(hash.replace(/^#/, '')).entries()];
  const names = entries.map(([name]) => name);
  const unknown = names.find((name) => !NAMES.includes(name));
  if (unknown !== undefined) {
    return {
      refused: said`The address names ${quoted('name', unknown)}, which the page does not know: it knows ${NAMES.join(', ')}.`,
    };
  }
  const twice = names.find((name, k) => names.indexOf(name) !== k);
  if (twice !== undefined) {
    return { refused: said`The address names ${quoted('name', twice)} twice.` };
  }
  const given = Object.fromEntries(entries);
  if ('mode' in given && given.mode !== 'turn') {
    return { refused: said`The address's mode, ${quoted('value', given.mode)}, is not turn.` };
  }
  const moded = ['mode' in given ? 'step' : 'entry'].find((name) => name in given);
  if (moded !== undefined) {
    return {
      refused: said`The address names ${quoted('name', moded)}, which ${'mode' in given ? 'the turn mode has not' : 'only the turn mode has'}.`,
    };
  }
  for (const name of ['iteration', 'step', 'entry']) {
    if (name in given && (!/^\d+$/.test(given[name]) || Number(given[name]) === 0)) {
      return {
        refused: said`The address's ${name}, ${quoted('value', given[name])}, is no whole number from ${claim('least', 1)}.`,
      };
    }
  }
  const study = readStudy(given.study);
  if (study.refused) {
    return study;
  }
  const named = RUN_OPTIONS.filter((name) => name in given);
  return {
    study: study.configs,
    options:
      named.length === 0 ? null : Object.fromEntries(named.map((name) => [name, given[name]])),
    iteration: Number(given.iteration ?? 1),
    step: Number(given.step ?? 1),
    entry: 'mode' in given ? Number(given.entry ?? 1) : null,
  };
}

// The study an address names as written, `text`: { configs }, two configurations each of its
// fields as written, or null where it names none; or where it cannot be read, { refused }.
function readStudy(text) {
  if (text === undefined) {
    return { configs: null };
  }
  const configs = text.split(';').map((config) => config.split(','));
  if (configs.length !== 2 || configs.some((fields) => fields.length !== STUDY_FIELDS.length)) {
    return {
      refused: said`The address's study, ${quoted('value', text)}, is not two configurations of ${STUDY_FIELDS.join(', ')}, a comma between each two and a semicolon between the configurations.`,
    };
  }
  return {
    configs: configs.map((fields) =>
      Object.fromEntries(STUDY_FIELDS.map((name, k) => [name, fields[k]])),
    ),
  };
}

// The index of the step an address names in a run of the shape `shape`: { index }, or where the
// run has no such step, { refused }, which says what it has.
export function stepOfAddress(shape, { iteration, step }) {
  if (iteration > shape.iterations) {
    return {
      refused: said`The address names iteration ${claim('iteration', iteration)}, and the run has iterations ${claim('least', 1)} to ${claim('iterations', shape.iterations)}.`,
    };
  }
  if (step > shape.perIteration) {
    return {
      refused: said`The address names step ${claim('step', step)}, and an iteration has steps ${claim('least', 1)} to ${claim('perIteration', shape.perIteration)}.`,
    };
  }
  return { index: indexOf(shape, iteration, step) };
}

// The entry an address names in the learner's turn at an iteration of `count` entries: { entry },
// or where the iteration has no such entry, { refused }, which says what it has.
export function entryOfAddress(count, { iteration, entry }) {
  return entry <= count
    ? { entry }
    : {
        refused: said`The address names entry ${claim('entry', entry)}, and iteration ${claim('iteration', iteration)} has entries ${claim('least', 1)} to ${claim('entries', count)}.`,
      };
}
