// What the page shows, as pure functions of its state (state.js): of the run shown, what stays
// while its steps go by, and of the step shown, everything else. page.js renders them.
import { addressOf, studyAddress } from './address.js';
import { claim, joined, said } from './claims.js';
import { differences, facts, procedure } from './procedure.js';
import { comparison, finalOrdering, keptScores, runTitle } from './run.js';
import { openQuestion } from './state.js';
import { turnPageView } from './turn_view.js';
import { stepView } from './view.js';

// The page's status while it runs the programs, and where one fails.
export const RUNNING_TRACE = 'Running antorder-trace…';
export const reportFailure = (reason) => `antorder did not print a whole report (${reason}).`;
export const traceFailure = (reason) => `antorder-trace did not write its trace (${reason}).`;

// What the page shows of the run `run` beside the program's run `program`, which stays while
// its steps go by: the numbers the page's text names, the procedure, which run it is, how it
// differs from the textbook, what it came to beside the program's, the chart's changed series,
// and the ordering the program's last iteration keeps.
export function runView(run, program) {
  const changed = run.options !== null;
  return {
    facts: facts(run.trace),
    procedure: procedure(run.trace.parameters),
    title: runTitle(run),
    differences: differences(run.trace),
    comparison: changed ? comparison(program.trace, run.trace) : null,
    series: changed ? keptScores(run.trace) : null,
    programOrdering: finalOrdering(keptScores(program.trace).finalTour),
    steps: run.shape.steps,
  };
}

// The count of the reader's right answers, `answers` each { right }, in words.
export function answerCountWords(answers) {
  const right = answers.filter((answer) => answer.right).length;
  return said`${claim('which', 'right', 'Right')} answers: ${claim('right', right)} of ${claim('answered', answers.length)}`;
}

// What Play does at the step shown: play, pause, or at the last step, play again from the first.
export function playLabel(state) {
  if (state.playing) {
    return 'Pause';
  }
  return state.index === state.run.shape.steps - 1 ? 'Play from the start' : 'Play';
}

// The address's part that names the study running, or else the one shown, if any.
const studyOf = ({ study }) => studyAddress((study.running ?? study.shown)?.configs ?? null);

// What the page shows of the step `state.index` of the run shown: the step's view, or where a
// question is open, the step as it stood before with the question; with the verdict on an
// answer before its words, the count of right answers, Play, the step buttons and the address.
export function stepPageView(state) {
  if (state.turn !== null) {
    const view = turnPageView(state);
    const entry = Math.min(state.turn.at + 1, view.turn.entries);
    return {
      ...view,
      answerCount: null,
      play: playLabel(state),
      first: true,
      last: true,
      address: addressOf(state.run, state.index, entry) + studyOf(state),
    };
  }
  const full = stepView(state.run.trace, state.run.shape, state.index);
  const question = openQuestion(state) === null ? null : full.question;
  const shown = question === null ? full : question.shown;
  const answered = state.answers[state.index];
  const answers = Object.values(state.answers);
  return {
    ...shown,
    words: answered === undefined ? shown.words : joined([answered.words, shown.words]),
    question,
    answerCount: answers.length === 0 ? null : answerCountWords(answers),
    play: playLabel(state),
    first: state.index === 0,
    last: state.index === state.run.shape.steps - 1,
    address: addressOf(state.run, state.index) + studyOf(state),
    turn: null,
  };
}
