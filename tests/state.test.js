// The page's state and its events, without a browser: each flow a reader takes, event by event,
// with antorder-trace, whose path ANTORDER_TRACE gives, run where the state asks for a trace, as
// the page runs it. What the page shows of each state is page_view.js's.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { expectClaims } from './claims.js';
import { programOutput, runProgram } from './wasi_run.js';
import { addressOf, entryOfAddress, readAddress, stepOfAddress } from '../web/address.js';
import * as PageView from '../web/page_view.js';
import { runView, stepPageView } from '../web/page_view.js';
import { traceArguments } from '../web/run.js';
import { shapeOf } from '../web/steps.js';
import * as State from '../web/state.js';
import { stepView } from '../web/view.js';

const program = JSON.parse(programOutput(process.env.ANTORDER_TRACE));

// The trace program's result for the options `options`, as the page hands it to the state.
function traceResult(options) {
  const { status, stdout, stderr } = runProgram(
    process.env.ANTORDER_TRACE,
    traceArguments(options),
  );
  return status === 2 ? { status, said: stderr.trim() } : { status, trace: JSON.parse(stdout) };
}

// The state after `events`, each a transition and its arguments, from `state`; where a state asks
// for a trace, its result is handed back at once, as the page does.
function after(state, ...events) {
  return events.reduce((current, [transition, ...args]) => {
    const next = transition(current, ...args);
    return next.request === null ? next : State.traced(next, traceResult(next.request.options));
  }, state);
}

const opened = State.initialState(program);
const CHANGED = { seed: '7', q0: '0.9', rho: '0.25', iterations: '40', keep: 'largest' };

test('a trace of iterations of passes of moves of one shape has its steps; any other is refused', () => {
  const pass = (ants) => ({ moves: Array(ants).fill({}) });
  const even = { iterations: [{ passes: [pass(2)] }, { passes: [pass(2)] }] };
  assert.deepEqual(shapeOf(even), {
    iterations: 2,
    passes: 1,
    ants: 2,
    perIteration: 6,
    steps: 12,
  });
  for (const trace of [
    {},
    { iterations: [] },
    { iterations: [{}] },
    { iterations: [{ passes: [] }] },
    { iterations: [{ passes: [{}] }] },
    { iterations: [{ passes: [pass(0)] }] },
    { iterations: [{ passes: [pass(2)] }, {}] },
    { iterations: [{ passes: [pass(2)] }, { passes: [pass(2), pass(2)] }] },
    { iterations: [{ passes: [pass(2), pass(1)] }] },
  ]) {
    assert.throws(() => shapeOf(trace), /no iterations of passes of moves of one shape/);
  }
});

test('steps by the keys to either end and no further, and Space plays and pauses', () => {
  const last = opened.run.shape.steps - 1;
  for (const [from, key, to] of [
    [40, 'ArrowLeft', 39],
    [40, 'ArrowRight', 41],
    [40, 'Home', 0],
    [40, 'End', last],
    [40, 'PageUp', 0],
    [70, 'PageUp', 33],
    [40, 'PageDown', 66],
    [0, 'ArrowLeft', 0],
    [0, 'PageUp', 0],
    [last, 'ArrowRight', last],
    [last - 5, 'PageDown', last],
  ]) {
    assert.equal(after(opened, [State.goTo, from], [State.pressKey, key]).index, to, key);
  }
  const ends = [2, 999].map((n) => after(opened, [State.goToIteration, n]).index);
  assert.deepEqual(ends, [33 + 31, last - 1], "an iteration's dot: its end, or the last's");
  for (const key of ['a', 'toString']) {
    assert.equal(after(opened, [State.pressKey, key]), opened, `${key} goes nowhere`);
  }
  const playing = after(opened, [State.pressKey, ' ']);
  assert.deepEqual([playing.playing, stepPageView(playing).play], [true, 'Pause']);
  assert.equal(after(playing, [State.pressKey, ' ']).playing, false);
  const atEnd = after(opened, [State.pressKey, 'End'], [State.togglePlay]);
  assert.deepEqual([atEnd.index, atEnd.playing], [0, true], 'Play at the end plays from the start');
});

test('answer first with Play: Play stops at a question and does not pass it; an answer goes on', () => {
  const asking = after(opened, [State.goTo, 33], [State.setAnswering, true], [State.togglePlay]);
  assert.equal(asking.playing, true, 'the starts ask nothing');
  const stopped = after(asking, [State.tick]);
  assert.deepEqual([stopped.index, stopped.playing], [34, false], 'Play stops at the first move');
  assert.equal(after(stopped, [State.togglePlay]).playing, false, 'Play on an open question');
  assert.equal(after(stopped, [State.tick]).index, 34, 'no tick passes it');
  const question = stepPageView(stopped).question;
  const answered = after(stopped, [State.answer, question.answer]);
  assert.deepEqual([answered.answers[34].right, answered.focus], [true, 'next']);
  assert.match(stepPageView(answered).words.text, /^Right: /);
  assert.equal(stepPageView(answered).answerCount.text, 'Right answers: 1 of 1');
  const wrong = question.choices.find(({ value }) => value !== question.answer).value;
  assert.equal(after(stopped, [State.answer, wrong]).answers[34].right, false);
  assert.equal(after(answered, [State.togglePlay], [State.tick]).index, 35, 'on, after the answer');
});

test("the controls' own events: Play's stops, its speed, the answering mode, the panel, a turn", () => {
  const { answering, panelOpen, playing, speed } = opened;
  assert.deepEqual([answering, panelOpen, playing, speed], [false, false, false, 700]);
  const last = opened.run.shape.steps - 1;
  const played = (index) => after(opened, [State.goTo, index], [State.togglePlay]);
  const ticked = [played(last - 1), played(0)].map((state) => after(state, [State.tick]));
  assert.deepEqual(
    ticked.map((state) => [state.index, state.playing]),
    [
      [last, false],
      [1, true],
    ],
    'Play stops at the last step only',
  );
  assert.equal(State.tick(opened), opened, 'no tick while paused');
  assert.equal(State.setSpeed(opened, 300).speed, 300);
  assert.deepEqual(
    [true, false].map((open) => State.setPanelOpen(opened, open).panelOpen),
    [true, false],
  );
  const answeringAt = [34, 33].map((index) => after(played(index), [State.setAnswering, true]));
  assert.deepEqual(
    answeringAt.map((state) => state.playing),
    [false, true],
    'the answering mode stops Play at a question only',
  );
  assert.equal(State.answer(opened, 1), opened, 'no answer with no question open');

  const turn = after(answeringAt[1], [State.startTurn]);
  assert.deepEqual([turn.playing, turn.answering], [false, false], 'a turn stops both');
  assert.equal(State.togglePlay(turn), turn, 'no Play in a turn');
  const { entry } = stepPageView(turn).turn;
  const wrong = after(turn, [State.enterTurn, 'none']);
  assert.deepEqual(
    [wrong.turn.at, wrong.focus, wrong.turn.feedback.right],
    [0, 'turn-entry', false],
  );
  const later = after(wrong, [State.enterTurn, String(entry.answer)]);
  assert.deepEqual(
    [later.turn.at, later.turn.done[entry.id], later.focus],
    [1, 'later', 'turn-entry'],
  );
  const shown = after(turn, [State.showTurnAnswer]);
  assert.deepEqual(
    [shown.turn.done[entry.id], shown.turn.feedback],
    ['shown', { right: false, words: entry.shown() }],
  );
  const left = State.leaveTurn(shown);
  assert.deepEqual([left.turn, left.focus], [null, 'your-turn']);
  for (const transition of [State.enterTurn, State.showTurnAnswer]) {
    assert.equal(transition(left, '1'), left, `${transition.name} out of a turn`);
  }
});

test("what the page shows of a state: Play's label, the ends, the answers counted, a question's step", () => {
  const last = opened.run.shape.steps - 1;
  const atEnd = after(opened, [State.goTo, last]);
  const playing = after(opened, [State.togglePlay]);
  const labels = [opened, playing, atEnd].map((state) => stepPageView(state).play);
  assert.deepEqual(labels, ['Play', 'Pause', 'Play from the start']);
  const ends = [opened, after(opened, [State.goTo, 1]), atEnd, after(opened, [State.startTurn])];
  const flags = ends.map((state) => [stepPageView(state).first, stepPageView(state).last]);
  assert.deepEqual(flags, [
    [true, false],
    [false, false],
    [false, true],
    [true, true],
  ]);

  // A question open shows the step as it stood before; answered, the step with the verdict.
  const asking = after(opened, [State.setAnswering, true], [State.goTo, 34]);
  const { question, words, answerCount } = stepPageView(asking);
  assert.deepEqual([words, answerCount], [question.shown.words, null]);
  const wrong = question.choices.find(({ value }) => value !== question.answer).value;
  const answered = after(asking, [State.answer, wrong], [State.goTo, 35]);
  const next = stepPageView(answered).question;
  const both = after(answered, [State.answer, next.answer], [State.goTo, 34]);
  const full = stepView(opened.run.trace, opened.run.shape, 34).words.text;
  assert.equal(stepPageView(both).words.text, `${both.answers[34].words.text} ${full}`);
  expectClaims(stepPageView(both).answerCount, { which: 'right', right: 1, answered: 2 });

  const changed = after(opened, [State.askRun, CHANGED]);
  const views = [opened, changed].map((state) => runView(state.run, state.program));
  assert.deepEqual(
    views.map(({ comparison, series }) => [comparison === null, series === null]),
    [
      [true, true],
      [false, false],
    ],
  );
  assert.equal(PageView.traceFailure('why'), 'antorder-trace did not write its trace (why).');
  assert.equal(PageView.reportFailure('why'), 'antorder did not print a whole report (why).');
  assert.equal(PageView.RUNNING_TRACE, 'Running antorder-trace…');
});

test("a changed run from the panel, its step and address, and the way back to the program's", () => {
  const changed = after(opened, [State.goTo, 40], [State.askRun, CHANGED]);
  assert.deepEqual([changed.run.options, changed.index, changed.fields], [CHANGED, 0, CHANGED]);
  assert.match(
    runView(changed.run, changed.program).title.text,
    /^A changed run, not the program’s: seed 7, q0 0\.9,/,
  );
  assert.equal(
    stepPageView(changed).address,
    '#seed=7&q0=0.9&rho=0.25&iterations=40&keep=largest&iteration=1&step=1',
  );
  assert.equal(after(opened, [State.togglePlay], [State.askRun, CHANGED]).playing, false);
  const failed = State.traced(State.askRun(changed, {}), { failure: 'why' });
  assert.deepEqual([failed.failure, failed.run, failed.request], ['why', changed.run, null]);
  const back = after(changed, [State.goTo, 7], [State.backToProgram]);
  assert.deepEqual([back.run, back.index, back.focus], [opened.program, 0, 'run']);
  assert.equal(stepPageView(back).address, '#iteration=1&step=1');
  const own = after(opened, [
    State.askRun,
    { seed: '12345', q0: '0.50', rho: '.8', iterations: '100', keep: 'smallest' },
  ]);
  assert.equal(own.run, opened.program, "the program's options, however written, are its run");
});

test('a value antorder-trace refuses, from the panel or an address, is refused; the run and step stay', () => {
  const shown = after(opened, [State.goTo, 70], [State.askRun, CHANGED], [State.goTo, 70]);
  const fromPanel = after(shown, [State.askRun, { ...CHANGED, q0: '1.5' }]);
  assert.deepEqual(fromPanel.refusal.words, { text: traceResult({ q0: '1.5' }).said, claims: [] });
  assert.deepEqual(
    [fromPanel.run, fromPanel.index, fromPanel.panelOpen, fromPanel.refusal.field, fromPanel.focus],
    [shown.run, 70, true, 'q0', 'run-q0'],
  );
  assert.equal(
    stepPageView(fromPanel).address,
    stepPageView(shown).address,
    'the address names what is shown',
  );
  for (const [hash, option] of [
    ['#q0=0x1', 'q0'],
    ['#keep=LARGEST&iteration=2', 'keep'],
    ['#iterations=1001', 'iterations'],
    ['#rho=1e-7', 'rho'],
  ]) {
    const fromAddress = after(shown, [State.followAddress, hash]);
    assert.deepEqual(
      [fromAddress.run, fromAddress.index, fromAddress.refusal.field],
      [shown.run, 70, option],
      hash,
    );
    assert.match(fromAddress.refusal.words.text, new RegExp(`^antorder-trace: --${option} `));
  }
});

test('an address out of the run, or malformed, is refused in words that name it; the run and step stay', () => {
  const shown = after(opened, [State.goTo, 5]);
  const NAMES = 'mode, seed, q0, rho, iterations, keep, iteration, step, entry, study';
  for (const [hash, named, claims] of [
    [
      '#seed=7&step=99999',
      /step 99999, and an iteration has steps 1 to 33/,
      { least: 1, step: 99999, perIteration: 33 },
    ],
    [
      '#iteration=101',
      /iteration 101, and the run has iterations 1 to 100/,
      { least: 1, iteration: 101, iterations: 100 },
    ],
    ['#iteration=1e1', /iteration, "1e1", is no whole number/, { least: 1, value: '1e1' }],
    ['#step=0x1', /step, "0x1", is no whole number/, { least: 1, value: '0x1' }],
    ['#iteration=0', /iteration, "0", is no whole number/, { least: 1, value: '0' }],
    ['#step=', /step, "", is no whole number/, { least: 1, value: '' }],
    ['#mode=turn&entry=0', /entry, "0", is no whole number/, { least: 1, value: '0' }],
    [
      '#garbage',
      new RegExp(`names "garbage", which the page does not know: it knows ${NAMES}\\.`),
      { name: 'garbage' },
    ],
    ['#step=2&step=3', /names "step" twice/, { name: 'step' }],
    ['#mode=watch', /mode, "watch", is not turn/, { value: 'watch' }],
    ['#mode=turn&step=2', /names "step", which the turn mode has not/, { name: 'step' }],
    ['#entry=2', /names "entry", which only the turn mode has/, { name: 'entry' }],
    [
      '#mode=turn&entry=999',
      /entry 999, and iteration 1 has entries 1 to \d+/,
      { least: 1, entry: 999, iteration: 1, entries: ({ value }) => value > 9 },
    ],
    [
      '#study=1,2',
      /study, "1,2", is not two configurations of q0, rho, iterations, keep, seeds/,
      { value: '1,2' },
    ],
  ]) {
    const refused = after(shown, [State.followAddress, hash]);
    assert.deepEqual(
      [refused.run, refused.index, refused.refusal.field, refused.panelOpen, refused.focus],
      [shown.run, 5, null, false, null],
      hash,
    );
    assert.match(refused.refusal.words.text, named, hash);
    expectClaims(refused.refusal.words, claims, hash);
    assert.equal(stepPageView(refused).address, '#iteration=1&step=6', `${hash}: set back`);
  }
  const studied = after(shown, [
    State.followAddress,
    '#step=99999&study=0.9,0.8,9,smallest,2;0.5,0.8,9,largest,2',
  ]);
  assert.equal(studied.studyRequest, null, 'no study of an address refused');
  assert.equal(readAddress('#iteration=2').options, null, "no options: the program's run");
  assert.deepEqual(
    [
      stepOfAddress(shown.run.shape, { iteration: 100, step: 33 }),
      entryOfAddress(9, { iteration: 1, entry: 9 }),
    ],
    [{ index: 3299 }, { entry: 9 }],
    'the last step and the last entry are named',
  );
});

test('a shared address opens the same run, byte for byte, at its step, and names the options exactly', () => {
  for (const options of [
    CHANGED,
    {
      seed: '2147483646',
      q0: '0.123456789012345',
      rho: '0.000000000000001',
      iterations: '3',
      keep: 'smallest',
    },
    { seed: '12345', q0: '0.500000000000001', rho: '0.8', iterations: '100', keep: 'smallest' },
    { seed: '12345', q0: '0.4135563076', rho: '0.8000001', iterations: '100', keep: 'smallest' },
  ]) {
    const shown = after(opened, [State.askRun, options]);
    assert.deepEqual(shown.run.options, options, 'a changed run, however little it differs');
    const index = shown.run.shape.steps - 2;
    const address = addressOf(shown.run, index);
    assert.doesNotMatch(address, /e-|e\+/, 'no exponent');
    const reopened = after(opened, [State.followAddress, address]);
    assert.equal(reopened.index, index, address);
    assert.deepEqual(reopened.run.options, options);
    const written = programOutput(process.env.ANTORDER_TRACE, traceArguments(reopened.run.options));
    assert.equal(
      JSON.stringify(JSON.parse(written)),
      JSON.stringify(reopened.run.trace),
      'the same trace',
    );
  }
});

test('the program run named by an address is shown without running the trace again', () => {
  const changed = after(opened, [State.askRun, CHANGED]);
  const followed = State.followAddress(changed, '#iteration=3&step=4');
  assert.deepEqual(
    [followed.request, followed.run, followed.index],
    [null, opened.program, 2 * 33 + 3],
  );
  const answered = after(changed, [State.setAnswering, true], [State.goTo, 34], [State.answer, 1]);
  const again = State.followAddress(
    answered,
    '#seed=7&q0=0.9&rho=0.25&iterations=40&keep=largest&step=2',
  );
  assert.deepEqual([again.index, again.answers], [1, answered.answers], 'the answers stay');
});

test('a run of 1,000 iterations, the most there may be, shows its last step', () => {
  const long = after(opened, [State.askRun, { iterations: '1000' }]);
  const last = after(long, [State.pressKey, 'End']);
  assert.equal(stepPageView(last).position.text, 'Step 33,000 of 33,000: iteration 1000');
});
