// The page's entry: runs antorder and antorder-trace in the page, both built to WebAssembly,
// keeps the page's state (state.js), hands each event of the reader to it, runs the trace program
// when the state asks, and renders what page_view.js makes of the state. It decides and words
// nothing itself: the state decides, the views word, and this script only draws and listens.
import * as Chart from './chart.js';
import * as Graph from './graph.js';
import * as Format from './format.js';
import * as PageView from './page_view.js';
import * as State from './state.js';
import { RUN_OPTIONS, traceArguments } from './run.js';
import { drawStudyChart, listenStudy, runStudyPart, showStudy } from './study_page.js';
import { byId, drawAtWidth, element, headings, row, runProgram, showTable } from './dom.js';

// The trace of a run with the options `options`, or of the program's own: { status, trace },
// { status: 2, said } where the program refused an option, or { failure } where it failed.
function runTrace(options) {
  try {
    const { status, out, err } = runProgram('trace-program', traceArguments(options));
    if (status === 2) {
      return { status, said: err };
    }
    if (status !== 0) {
      throw new Error(`it ended with status ${status}: ${err}`);
    }
    return { status, trace: JSON.parse(out) };
  } catch (error) {
    return { failure: PageView.traceFailure(error.message) };
  }
}

// The page as drawn: the state, the run view of the run drawn, the heat map's cells, how to
// redraw the chart and the graph, the edge pointed at, Play's timer, the pending address and the
// span of the suite's scores.
const page = {
  state: null,
  runView: null,
  view: null,
  cells: null,
  linked: null,
  timer: null,
  addressTimer: null,
  range: null,
};
let redrawChart = () => {};
let redrawGraph = () => {};

// The heat map's cells, made once: a row a test, a cell each with its value and its change.
function makeHeatMap(tests) {
  const names = Array.from({ length: tests }, (_, t) => `${t + 1}`);
  byId('pheromone').tHead.replaceChildren(headings(['from \\ to', ...names]));
  byId('pheromone').tBodies[0].replaceChildren(
    ...names.map((from) => {
      const line = row([from]);
      for (const to of names) {
        const cell = line.insertCell();
        cell.dataset.edge = `${from}-${to}`;
        cell.append(element('span'), element('span', { class: 'change' }));
      }
      return line;
    }),
  );
  return [...byId('pheromone').tBodies[0].rows].map((line) => [...line.cells].slice(1));
}

// The heat map of the step shown: each cell's value, shade, outline and change, and its caption.
function showHeat(heat) {
  byId('pheromone-caption').textContent = heat.caption.text;
  heat.cells.forEach((cellsFrom, a) =>
    cellsFrom.forEach((shown, b) => {
      const cell = page.cells[a][b];
      const [value, change] = cell.children;
      value.textContent = shown.text.text;
      change.textContent = shown.change?.text ?? '';
      change.title = shown.change?.claims[0].value ?? '';
      cell.style.background = shown.colour;
      cell.classList.toggle('marked', shown.marked);
    }),
  );
}

// Points at the edge "from-to", or at none, in the move's table, the heat map and the graph.
function setLinked(edge) {
  for (const node of document.querySelectorAll('.linked[data-edge]')) {
    node.classList.remove('linked');
  }
  for (const node of document.querySelectorAll(`[data-edge="${edge}"]`)) {
    node.classList.add('linked');
  }
  const [from, to] = edge ? edge.split('-').map(Number) : [];
  page.linked = edge ? { from, to } : null;
  redrawGraph();
}

function onLinkEvent(event) {
  const target = event.target instanceof Element ? event.target.closest('[data-edge]') : null;
  const entering = event.type === 'pointerover' || event.type === 'focusin';
  setLinked(entering && target ? target.dataset.edge : null);
}

// What stays while a run's steps go by: its facts, procedure, title, differences, comparison,
// the panel's button back and the chart's series.
function showRun(view) {
  for (const slot of document.querySelectorAll('[data-fact]')) {
    slot.textContent = String(view.facts[slot.dataset.fact]);
  }
  byId('run-shown').textContent = view.title.text;
  byId('program-run').disabled = view.comparison === null;
  byId('comparison').hidden = view.comparison === null;
  if (view.comparison !== null) {
    showTable(byId('comparison'), view.comparison);
  }
  byId('differences').replaceChildren(
    ...view.differences.map(({ text }) => element('li', {}, text)),
  );
  byId('step').max = String(view.steps);
  byId('step-count').textContent = view.steps.toLocaleString('en-GB');
  byId('procedure').replaceChildren(
    ...view.procedure.map(({ name, depth, words }) =>
      element('li', { 'data-line': name, style: `padding-left: ${0.4 + 2 * depth}ch` }, words.text),
    ),
  );
  redrawChart();
}

// The choices of the question open, as buttons, or none.
function showQuestion(question) {
  byId('question').hidden = question === null;
  byId('replay').classList.toggle('asking', question !== null);
  byId('question').replaceChildren(
    ...(question?.choices ?? []).map(({ value, label }) => {
      const button = element(
        'button',
        { type: 'button', 'data-choice': String(value) },
        label.text,
      );
      button.addEventListener('click', () => dispatch(State.answer, value));
      return button;
    }),
  );
}

// The learner's turn: the entry asked, answered by a number field or a choice of buttons, the
// verdict on the entry before, the progress and the tally; or none, and the step controls back.
function showTurn(turn, previous) {
  byId('turn').hidden = turn === null;
  byId('your-turn').setAttribute('aria-pressed', String(turn !== null));
  for (const id of ['step', 'previous', 'play', 'next']) {
    byId(id).disabled = turn !== null;
  }
  if (turn === null) {
    return;
  }
  byId('turn-progress').textContent =
    turn.entry === null ? 'Every entry is done.' : `Entry ${turn.number} of ${turn.entries}.`;
  byId('turn-feedback').textContent = turn.feedback?.text ?? '';
  byId('turn-tally').textContent = turn.tally.text;
  byId('turn-check').hidden = turn.entry === null || turn.entry.choices !== undefined;
  byId('turn-show').hidden = turn.entry === null;
  if (previous?.entry?.id !== turn.entry?.id) {
    byId('turn-answer').replaceChildren(...answerControls(turn));
  }
}

// How the entry asked is answered: a number field with its label, or a button a choice; none
// once every entry is done. The first control is "turn-entry", which takes the focus.
function answerControls({ entry, digits }) {
  if (entry === null) {
    return [];
  }
  if (entry.choices === undefined) {
    const input = element('input', { id: 'turn-entry', inputmode: 'decimal', autocomplete: 'off' });
    return [element('label', { for: 'turn-entry' }, `Your answer, ${digits}:`), input];
  }
  return entry.choices.map(({ value, label }, k) => {
    const id = k === 0 ? { id: 'turn-entry' } : {};
    const button = element(
      'button',
      { type: 'button', 'data-choice': String(value), ...id },
      label.text,
    );
    button.addEventListener('click', () => dispatch(State.enterTurn, value));
    return button;
  });
}

// Everything of the step shown.
function showStep(view) {
  page.linked = null;
  showQuestion(view.question);
  showTurn(view.turn, page.view?.turn ?? null);
  byId('step').value = String(view.step.index + 1);
  byId('step-value').textContent = (view.step.index + 1).toLocaleString('en-GB');
  byId('position').textContent = view.position.text;
  byId('step-status').textContent = view.words.text;
  byId('paths').replaceChildren(...view.paths.map(({ text }) => element('li', {}, text)));
  byId('answer-count').hidden = view.answerCount === null;
  byId('answer-count').textContent = view.answerCount?.text ?? '';
  for (const line of byId('procedure').children) {
    if (line.dataset.line === view.line) {
      line.setAttribute('aria-current', 'step');
    } else {
      line.removeAttribute('aria-current');
    }
  }
  byId('numbers').hidden = view.table === null;
  if (view.table !== null) {
    showTable(byId('numbers'), view.table);
  }
  byId('changes').replaceChildren(...view.changes.map(({ text }) => element('li', {}, text)));
  showHeat(view.heat);
  page.view = view;
  redrawGraph();
  byId('previous').setAttribute('aria-disabled', String(view.first));
  byId('next').setAttribute('aria-disabled', String(view.last));
  byId('play').textContent = view.play;
}

// The panel: its fields where the run changed them, whether it is open, the field refused and the
// refusal, and what failed.
function showPanel(state, previous) {
  if (previous?.fields !== state.fields) {
    for (const name of RUN_OPTIONS) {
      byId(`run-${name}`).value = state.fields[name];
    }
  }
  // The panel opens where the state opens it; the reader's own opening and closing reach the
  // state by its toggle event, which comes after the event that caused it.
  if (state.panelOpen) {
    byId('change-run').open = true;
  }
  const { refusal } = state;
  for (const name of RUN_OPTIONS) {
    if (refusal?.field === name) {
      byId(`run-${name}`).setAttribute('aria-invalid', 'true');
    } else {
      byId(`run-${name}`).removeAttribute('aria-invalid');
    }
  }
  byId('change-status').textContent = refusal?.field ? refusal.words.text : '';
  byId('address-status').textContent = refusal && !refusal.field ? refusal.words.text : '';
  byId('address-status').hidden = !(refusal && !refusal.field);
  byId('answer-mode').checked = state.answering;
  byId('speed').value = String(state.speed);
  if (state.failure) {
    byId('status').hidden = false;
    byId('status').textContent = state.failure;
  }
}

// Play's timer: a tick a step at the state's speed while it plays.
function setTimer(state) {
  clearInterval(page.timer);
  page.timer = state.playing ? setInterval(() => dispatch(State.tick), state.speed) : null;
}

// Renders the state `state`, and does what it asks of the page: a run of the trace program, a
// control focused, Play's timer, and the address, once the step's frame is drawn.
function render(state) {
  const previous = page.state;
  page.state = state;
  if (previous?.run !== state.run) {
    page.runView = PageView.runView(state.run, state.program);
    showRun(page.runView);
  }
  const view = PageView.stepPageView(state);
  showStep(view);
  showPanel(state, previous);
  if (previous?.playing !== state.playing || previous?.speed !== state.speed) {
    setTimer(state);
  }
  if (state.focus !== null) {
    byId(state.focus).focus();
    byId(state.focus).select?.();
  }
  showStudy(state, previous, page.range);
  clearTimeout(page.addressTimer);
  page.addressTimer = setTimeout(() => history.replaceState(null, '', view.address), 0);
  // A part of a study runs once the page has drawn this state and taken the reader's events.
  if (state.studyRequest !== null) {
    const request = state.studyRequest;
    setTimeout(() => dispatch(State.studied, runStudyPart(request)), 0);
  }
  if (state.request !== null) {
    dispatch(State.traced, runTrace(state.request.options));
  }
}

// Hands an event to the state, `transition` with its arguments, and renders the state it makes.
function dispatch(transition, ...event) {
  render(transition(page.state, ...event));
}

// The graph of the step shown, `width` pixels wide.
const graphSvg = (width) =>
  Graph.graphSvg({
    tours: page.view.tours,
    tests: page.state.run.trace.instance.faultMatrix.length,
    kept: page.view.kept,
    moving: page.view.moving,
    linked: page.linked,
    width,
  });

// A navigation key, or Space for Play, pressed anywhere but in a control that takes it itself: a
// field, a list or the range, or Space on a button, a link, a summary or a checkbox, which it
// presses. The arrows on a checkbox, which takes none of them, step.
function onKey(event) {
  const target = event.target instanceof Element ? event.target : document.body;
  const space = event.key === ' ';
  const control = target.closest(
    'input:not([type="checkbox"]), select, textarea, [contenteditable="true"]',
  );
  const pressed = space && target.closest('button, summary, a, input');
  const modified = event.altKey || event.ctrlKey || event.metaKey;
  const moved = State.pressKey(page.state, event.key);
  if (control || pressed || modified || moved === page.state) {
    return;
  }
  event.preventDefault();
  render(moved);
}

// Brings the step's sentence, graph and numbers into view: below the controls on a narrow
// screen, and the replay's top on a wide one.
function showReplay() {
  byId(matchMedia('(min-width: 1000px)').matches ? 'replay' : 'words').scrollIntoView();
}

// A click on the chart goes to the end of the iteration of the nearest dot, in the replay.
function onChartClick(event) {
  const dots = [...byId('chart').querySelectorAll('circle[data-iteration]')];
  const distance = (dot) => {
    const box = dot.getBoundingClientRect();
    return Math.abs(box.left + box.width / 2 - event.clientX);
  };
  const nearest = dots.reduce((a, b) => (distance(b) < distance(a) ? b : a), dots[0]);
  if (nearest !== undefined) {
    dispatch(State.goToIteration, Number(nearest.dataset.iteration));
    showReplay();
  }
}

// Listens to the reader: the step controls, Play, the answering mode, the panel, the keys, the
// chart, the levels pointed at, and the address.
function listen() {
  byId('step').addEventListener('input', (event) =>
    dispatch(State.goTo, Number(event.target.value) - 1),
  );
  for (const [id, delta] of [
    ['previous', -1],
    ['next', 1],
  ]) {
    byId(id).addEventListener('click', (event) => {
      if (event.currentTarget.getAttribute('aria-disabled') !== 'true') {
        dispatch(State.goTo, page.state.index + delta);
      }
    });
  }
  byId('play').addEventListener('click', () => dispatch(State.togglePlay));
  byId('speed').addEventListener('change', (event) =>
    dispatch(State.setSpeed, Number(event.target.value)),
  );
  byId('answer-mode').addEventListener('change', (event) =>
    dispatch(State.setAnswering, event.target.checked),
  );
  byId('change-run').addEventListener('toggle', (event) => {
    if (event.target.open !== page.state.panelOpen) {
      dispatch(State.setPanelOpen, event.target.open);
    }
  });
  byId('change-form').addEventListener('submit', (event) => {
    event.preventDefault();
    dispatch(
      State.askRun,
      Object.fromEntries(RUN_OPTIONS.map((name) => [name, byId(`run-${name}`).value])),
    );
  });
  byId('program-run').addEventListener('click', () => dispatch(State.backToProgram));
  byId('your-turn').addEventListener('click', () => {
    dispatch(page.state.turn === null ? State.startTurn : State.leaveTurn);
    showReplay();
  });
  byId('turn').addEventListener('submit', (event) => {
    event.preventDefault();
    if (byId('turn-entry').tagName === 'INPUT') {
      dispatch(State.enterTurn, byId('turn-entry').value);
    }
  });
  byId('turn-show').addEventListener('click', () => dispatch(State.showTurnAnswer));
  listenStudy(dispatch);
  byId('turn-leave').addEventListener('click', () => dispatch(State.leaveTurn));
  document.addEventListener('keydown', onKey);
  byId('chart').addEventListener('click', onChartClick);
  for (const id of ['numbers', 'pheromone']) {
    for (const type of ['pointerover', 'pointerout', 'focusin', 'focusout']) {
      byId(id).addEventListener(type, onLinkEvent);
    }
  }
  window.addEventListener('hashchange', () => {
    dispatch(State.followAddress, location.hash);
    showReplay();
  });
}

// Shows the report as the program printed it and, when it is whole, the ordering the last
// iteration kept. Returns the parsed report, or null.
function showReport() {
  try {
    const { status, out, err } = runProgram('antorder-program');
    if (status !== 0) {
      throw new Error(`it ended with status ${status}: ${err}`);
    }
    byId('report').textContent = out;
    const report = Chart.parseReport(out);
    byId('final').textContent = Chart.orderingText(report.finalTour);
    byId('status').textContent = PageView.RUNNING_TRACE;
    return report;
  } catch (error) {
    byId('status').textContent = PageView.reportFailure(error.message);
    return null;
  }
}

// The suite: a row a test, a column a fault, ✓ where the test detects the fault, its run time.
function showSuite(instance) {
  const table = byId('suite-table');
  const faults = instance.faultMatrix[0].map((_, f) => element('th', { scope: 'col' }, `${f + 1}`));
  table.tHead.replaceChildren(
    element(
      'tr',
      {},
      element('th', { scope: 'col', rowspan: '2' }, 'Test'),
      element('th', { scope: 'colgroup', colspan: String(faults.length) }, 'Faults'),
      element('th', { scope: 'col', rowspan: '2' }, 'Run time'),
    ),
    element('tr', {}, ...faults),
  );
  table.tBodies[0].replaceChildren(
    ...instance.faultMatrix.map((detects, t) =>
      row([
        t + 1,
        ...detects.map((on) => (on === 1 ? '✓' : '')),
        Format.valueText(instance.execTime[t]),
      ]),
    ),
  );
}

// Runs the trace of the program's run, shows the suite, the chart and the replay, and follows
// the address the page was opened with.
function start(report) {
  const read = runTrace(null);
  if (read.trace === undefined) {
    byId('status').textContent = read.failure ?? PageView.traceFailure(read.said);
    return;
  }
  showSuite(read.trace.instance);
  const [low, high] = read.trace.instance.scoreRange;
  redrawChart = report
    ? drawAtWidth('chart', (width) =>
        Chart.chartSvg(report, { low, high }, width, page.runView?.series ?? null),
      )
    : () => {};
  byId('status').hidden = report !== null;
  for (const id of [
    'step',
    'previous',
    'play',
    'next',
    'speed',
    'answer-mode',
    'run',
    'your-turn',
    ...RUN_OPTIONS.map((name) => `run-${name}`),
  ]) {
    byId(id).disabled = false;
  }
  for (const control of byId('study-form').elements) {
    control.disabled = false;
  }
  page.range = { low, high };
  byId('legend').innerHTML = read.trace.iterations[0].tours
    .map((_, k) => Graph.legendItem(k + 1))
    .join('');
  page.cells = makeHeatMap(read.trace.instance.faultMatrix.length);
  render(State.initialState(read.trace));
  redrawGraph = drawAtWidth('graph', graphSvg);
  drawStudyChart();
  listen();
  if (location.hash) {
    dispatch(State.followAddress, location.hash);
    showReplay();
  }
}

// The report first; the rest once the frame that shows the report has been painted, which the
// second frame's callback follows.
const report = showReport();
requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(() => start(report), 0)));
