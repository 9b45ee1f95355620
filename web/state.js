// The page's state, one value, and each event that changes it as a pure function from the state
// and the event to the next state: a step, a key, a tick of Play, an answer, the answering mode,
// a run asked for, the trace program's result, an address followed, and the way back. A
// transition that needs the trace program run asks for it in `request`; the page runs it and
// hands the result to `traced`. `focus` names the control that takes the focus after the event.
import { entryOfAddress, readAddress, stepOfAddress } from './address.js';
import { RUN_OPTIONS, optionsOf, runOf, sameRun } from './run.js';
import { endIndexOf, keyTarget, stepAt } from './steps.js';
import * as Study from './study.js';
import { entriesOf, grade } from './turn.js';
import { turnEntries } from './turn_view.js';
import { stepView } from './view.js';

// The state in which the page opens: the program's run, `program`, its trace read, at its first
// step, Play at the normal speed, no answers.
export function initialState(trace) {
  const program = runOf(trace);
  return {
    program,
    run: program,
    index: 0,
    answering: false,
    answers: {},
    playing: false,
    speed: 700,
    fields: optionsOf(trace),
    panelOpen: false,
    refusal: null,
    failure: null,
    request: null,
    focus: null,
    turn: null,
    study: {
      fields: Study.defaultConfigs(trace),
      serial: 0,
      running: null,
      shown: null,
      refusal: null,
      failure: null,
    },
    studyRequest: null,
  };
}

// The next state: `state` with `changes`, and nothing asked of the page unless they ask it.
const next = (state, changes) => ({
  ...state,
  request: null,
  studyRequest: null,
  focus: null,
  ...changes,
});

const last = (state) => state.run.shape.steps - 1;

// The question the step shown asks first, in the answering mode, until it is answered; or null.
export function openQuestion(state) {
  if (!state.answering || state.index in state.answers) {
    return null;
  }
  return stepView(state.run.trace, state.run.shape, state.index).question;
}

// A step: the step numbered `index` from 0, within the run; none while the learner performs an
// iteration, whose entries lead the steps.
export const goTo = (state, index) =>
  state.turn === null ? next(state, { index: Math.min(last(state), Math.max(0, index)) }) : state;

// Play, or Pause: from the last step, Play starts again from the first; a question open stops it.
export function togglePlay(state) {
  if (state.turn !== null) {
    return state;
  }
  if (state.playing) {
    return next(state, { playing: false });
  }
  const from = state.index === last(state) ? goTo(state, 0) : state;
  return next(from, { playing: openQuestion(from) === null });
}

// A key pressed on the page: a navigation key goes where it leads, Space plays or pauses; any
// other changes nothing.
export function pressKey(state, key) {
  if (key === ' ') {
    return togglePlay(state);
  }
  const index = keyTarget(state.run.shape, state.index, key);
  return index === undefined ? state : goTo(state, index);
}

// A tick of Play: the next step; Play stops at the last step and at a question it may not pass.
export function tick(state) {
  if (!state.playing) {
    return state;
  }
  const stepped = goTo(state, state.index + 1);
  const stop = stepped.index === last(stepped) || openQuestion(stepped) !== null;
  return stop ? next(stepped, { playing: false }) : stepped;
}

// Play's speed, in milliseconds a step.
export const setSpeed = (state, speed) => next(state, { speed });

// The answering mode on or off; a question it opens stops Play.
export function setAnswering(state, answering) {
  const changed = next(state, { answering });
  return openQuestion(changed) === null ? changed : next(changed, { playing: false });
}

// The reader's answer `choice` to the question open: kept, with its verdict; the focus goes to
// the next step's button.
export function answer(state, choice) {
  const question = openQuestion(state);
  if (question === null) {
    return state;
  }
  const answers = { ...state.answers, [state.index]: question.verdict(choice) };
  return next(state, { answers, focus: 'next' });
}

// A click on the chart's dot of an iteration: that iteration's end.
export const goToIteration = (state, iteration) =>
  goTo(state, endIndexOf(state.run.shape, Math.min(iteration, state.run.shape.iterations)));

// The panel's Run, with the options as typed: the trace program is asked to run them, from the
// first step.
export const askRun = (state, typed) =>
  next(state, {
    request: { options: typed, at: { iteration: 1, step: 1, entry: null } },
  });

// Shows `run` at the step numbered `index` from 0: the answers, Play and any refusal go.
const show = (state, run, index) =>
  next(state, {
    run,
    index,
    turn: null,
    answers: {},
    playing: false,
    fields: optionsOf(run.trace),
    refusal: null,
    failure: null,
  });

// Refuses what was asked, saying why in `words`, the run and the step shown staying: the panel
// opens where a field of it was refused, marks it, and gives it the focus.
const refuse = (state, words, field = null) =>
  next(state, {
    refusal: { words, field },
    panelOpen: state.panelOpen || field !== null,
    focus: field === null ? null : `run-${field}`,
  });

// The option antorder-trace's refusal `line` names: "antorder-trace: --q0 takes ..." names q0.
const refusedOption = (line) =>
  RUN_OPTIONS.find((name) => line.startsWith(`antorder-trace: --${name} `)) ?? null;

// The trace program's result for the run asked for: its refusal, its failure, or its trace,
// shown at the step asked for where the run has it.
export function traced(state, { status, trace, said: line, failure }) {
  const { request } = state;
  if (failure !== undefined) {
    return next(state, { failure });
  }
  if (status === 2) {
    return refuse(state, { text: line, claims: [] }, refusedOption(line));
  }
  const run = runOf(trace, optionsOf(state.program.trace));
  return showAddressed(state, run.options === null ? state.program : run, request.at);
}

// Shows `run` at the step, or in the learner's turn the entry, that `asked` names; or refuses
// them where the run has none, the run and the step shown staying.
function showAddressed(state, run, asked) {
  const at = stepOfAddress(run.shape, asked);
  if (at.refused) {
    return refuse(state, at.refused);
  }
  const shown =
    run === state.run
      ? next(state, { index: at.index, refusal: null, turn: null })
      : show(state, run, at.index);
  if (asked.entry === null) {
    return shown;
  }
  const entry = entryOfAddress(entriesOf(run.trace, run.shape, asked.iteration).length, asked);
  return entry.refused ? refuse(state, entry.refused) : startTurn(shown, asked.entry);
}

// An address followed or typed: the run and step it names, the trace program asked for where it
// names a run other than the program's and the one shown, and the study it names; or its
// refusal, the run and the step staying. Its options are those it names over the program's, each
// as written.
export function followAddress(state, hash) {
  const asked = readAddress(hash);
  if (asked.refused) {
    return refuse(state, asked.refused);
  }
  const named = { ...optionsOf(state.program.trace), ...asked.options };
  const known = [state.run, state.program].find((run) => sameRun(named, optionsOf(run.trace)));
  const shown =
    known === undefined
      ? next(state, { request: { options: asked.options, at: asked } })
      : showAddressed(state, known, asked);
  return shown.refusal === null ? followStudy(shown, asked.study) : shown;
}

// The study an address names, `configs`, or none: run, the run it asks for still asked, where it
// is not the study shown or running.
function followStudy(state, configs) {
  const current = state.study.running?.configs ?? state.study.shown?.configs;
  if (configs === null || (current !== undefined && Study.sameStudy(configs, current))) {
    return state;
  }
  return { ...askStudy(state, configs), request: state.request };
}

// "Back to the program's run": its first step, the focus on the panel's Run.
export const backToProgram = (state) => next(show(state, state.program, 0), { focus: 'run' });

// Your turn: the learner performs the iteration of the step shown, from its entry numbered
// `entry` from 1, or its first; Play and the answering mode stop.
export function startTurn(state, entry = 1) {
  const { iteration } = stepAt(state.run.shape, state.index);
  const turn = { iteration, at: 0, tries: {}, done: {}, feedback: null };
  const entries = turnEntries({ ...state, turn });
  const at = Math.min(entries.length, Math.max(1, entry)) - 1;
  return next(state, {
    turn: { ...turn, at },
    index: entries[at].step,
    playing: false,
    answering: false,
    focus: 'turn-entry',
  });
}

// The next entry, with `changes` to the turn: its step shown, and the focus on its answer, or
// after the last, on the way back.
function nextEntry(state, changes) {
  const at = state.turn.at + 1;
  const entries = turnEntries(state);
  return next(state, {
    turn: { ...state.turn, ...changes, at },
    index: at < entries.length ? entries[at].step : state.index,
    focus: at < entries.length ? 'turn-entry' : 'turn-leave',
  });
}

// What the learner entered for the entry asked, `entered`: graded; where it is right, the next
// entry, counted right at the first try or later; where not, its working, to try again.
export function enterTurn(state, entered) {
  const entry = state.turn === null ? undefined : turnEntries(state)[state.turn.at];
  if (entry === undefined) {
    return state;
  }
  const graded = grade(entry, entered);
  const tries = { ...state.turn.tries, [entry.id]: (state.turn.tries[entry.id] ?? 0) + 1 };
  if (!graded.right) {
    return next(state, { turn: { ...state.turn, tries, feedback: graded }, focus: 'turn-entry' });
  }
  const done = { ...state.turn.done, [entry.id]: tries[entry.id] === 1 ? 'first' : 'later' };
  return nextEntry(state, { tries, done, feedback: graded });
}

// The answer shown for the entry asked, with its working, which counts it as not done; then the
// next entry.
export function showTurnAnswer(state) {
  const entry = state.turn === null ? undefined : turnEntries(state)[state.turn.at];
  if (entry === undefined) {
    return state;
  }
  const feedback = { right: false, words: entry.shown() };
  return nextEntry(state, { done: { ...state.turn.done, [entry.id]: 'shown' }, feedback });
}

// The way back from the learner's turn to watching the run, at the step shown.
export const leaveTurn = (state) => next(state, { turn: null, focus: 'your-turn' });

// The panel opened or closed by the reader.
export const setPanelOpen = (state, panelOpen) => next(state, { panelOpen });

// The next state with `changes` to the study, and the part `part` of the study running asked of
// the page, if any: antorder-study run for its seeds, a row a run and a row an iteration.
function nextStudy(state, changes, part = null) {
  const study = { ...state.study, ...changes };
  const config = part === null ? null : study.running.configs[part.index];
  return next(state, {
    study,
    studyRequest:
      part === null
        ? null
        : {
            serial: study.serial,
            runs: Study.studyArguments(config, part.first, part.last),
            iterations: Study.studyArguments(config, part.first, part.last, true),
          },
  });
}

// Refuses the study asked, saying why in `words`, the field of the configuration numbered `index`
// from 0 that it names, if any, marked and given the focus; the fields stay as typed.
const refuseStudy = (state, words, { index = null, field = null } = {}) =>
  next(nextStudy(state, { running: null, refusal: { words, index, field } }), {
    focus: field === null ? null : `study-${index}-${field}`,
  });

// The Many seeds panel's Run, with the two configurations as typed: refused where a number of
// seeds is no whole number from 1 to the most the page runs; otherwise the study starts from its
// first part, and a study running stops.
export function askStudy(state, typed) {
  for (const [index, config] of typed.entries()) {
    const seeds = Study.readSeeds(config.seeds);
    if (seeds.refused) {
      return refuseStudy(nextStudy(state, { fields: typed }), seeds.refused, {
        index,
        field: 'seeds',
      });
    }
  }
  const parts = Study.studyParts(typed);
  const serial = state.study.serial + 1;
  const running = { configs: typed, parts, at: 0, tallies: typed.map(() => null) };
  const changes = { fields: typed, serial, running, refusal: null, failure: null };
  return nextStudy(state, changes, parts[0]);
}

// The option of a configuration that antorder-study's refusal `line` names, or null.
const refusedStudyOption = (line) =>
  Study.STUDY_FIELDS.find((name) => line.startsWith(`antorder-study: --${name} `)) ?? null;

// The tally of the configuration a part ran, `running.tallies[index]`, with what antorder-study
// wrote of its runs and its iterations. Throws where that is not the CSV asked for.
function tallyOfPart(running, { index, first, last }, { runs, iterations }) {
  const config = running.configs[index];
  const perIteration = Number(config.iterations);
  const seeds = { first, last };
  return Study.withPart(
    running.tallies[index] ?? Study.emptyTally(perIteration),
    Study.readCsv(runs, { header: Study.RUN_HEADER, ...seeds }),
    Study.readCsv(iterations, { header: Study.ITERATION_HEADER, ...seeds, perIteration }),
  );
}

// antorder-study's result for the part of the study running asked last: its refusal, which
// names the option and the configuration; its failure; or its rows, counted, and the next part
// asked, or after the last, the study shown. A result of a study cancelled or replaced is
// dropped.
export function studied(state, result) {
  const { running, serial } = state.study;
  if (running === null || result.serial !== serial) {
    return state;
  }
  const part = running.parts[running.at];
  if (result.status === 2) {
    const field = refusedStudyOption(result.said);
    return refuseStudy(state, { text: result.said, claims: [] }, { index: part.index, field });
  }
  if (result.failure !== undefined) {
    return nextStudy(state, { running: null, failure: result.failure });
  }
  let tallies;
  try {
    const tally = tallyOfPart(running, part, result);
    tallies = running.tallies.map((kept, index) => (index === part.index ? tally : kept));
  } catch (error) {
    return nextStudy(state, { running: null, failure: Study.studyFailure(error.message) });
  }
  const at = running.at + 1;
  if (at === running.parts.length) {
    return nextStudy(state, { running: null, shown: { configs: running.configs, tallies } });
  }
  return nextStudy(state, { running: { ...running, at, tallies } }, running.parts[at]);
}

// The study running stopped, what it ran so far dropped; the study shown before, if any, stays.
export const cancelStudy = (state) =>
  next(nextStudy(state, { running: null }), { focus: 'study-run' });
