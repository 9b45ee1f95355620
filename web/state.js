// The page's state, one value, and each event that changes it as a pure function from the state
// and the event to the next state: a step, a key, a tick of Play, an answer, the answering mode,
// a run asked for, the trace program's result, an address followed, and the way back. A
// transition that needs the trace program run asks for it in `request`; the page runs it and
// hands the result to `traced`. `focus` names the control that takes the focus after the event.
import { readAddress, stepOfAddress } from './address.js';
import { RUN_OPTIONS, optionsOf, runOf, sameRun } from './run.js';
import { endIndexOf, keyTarget } from './steps.js';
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
  };
}

// The next state: `state` with `changes`, and nothing asked of the page unless they ask it.
const next = (state, changes) => ({ ...state, request: null, focus: null, ...changes });

const last = (state) => state.run.shape.steps - 1;

// The question the step shown asks first, in the answering mode, until it is answered; or null.
export function openQuestion(state) {
  if (!state.answering || state.index in state.answers) {
    return null;
  }
  return stepView(state.run.trace, state.run.shape, state.index).question;
}

// A step: the step numbered `index` from 0, within the run.
export const goTo = (state, index) =>
  next(state, { index: Math.min(last(state), Math.max(0, index)) });

// Play, or Pause: from the last step, Play starts again from the first; a question open stops it.
export function togglePlay(state) {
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
  next(state, { request: { options: typed, at: { iteration: 1, step: 1 }, from: 'panel' } });

// Shows `run` at the step numbered `index` from 0: the answers, Play and any refusal go.
const show = (state, run, index) =>
  next(state, {
    run,
    index,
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
  const shown = run.options === null ? state.program : run;
  const at = stepOfAddress(shown.shape, request.at);
  return at.refused ? refuse(state, at.refused) : show(state, shown, at.index);
}

// An address followed or typed: the run and step it names, the trace program asked for where it
// names a run other than the program's and the one shown; or its refusal, the run and the step
// staying. Its options are those it names over the program's, each as written.
export function followAddress(state, hash) {
  const asked = readAddress(hash);
  if (asked.refused) {
    return refuse(state, asked.refused);
  }
  const named = { ...optionsOf(state.program.trace), ...asked.options };
  const known = [state.run, state.program].find((run) => sameRun(named, optionsOf(run.trace)));
  if (known === undefined) {
    return next(state, { request: { options: asked.options, at: asked, from: 'address' } });
  }
  const at = stepOfAddress(known.shape, asked);
  if (at.refused) {
    return refuse(state, at.refused);
  }
  return known === state.run
    ? next(state, { index: at.index, refusal: null })
    : show(state, known, at.index);
}

// "Back to the program's run": its first step, the focus on the panel's Run.
export const backToProgram = (state) => next(show(state, state.program, 0), { focus: 'run' });

// The panel opened or closed by the reader.
export const setPanelOpen = (state, panelOpen) => next(state, { panelOpen });
