// The Many seeds panel as the page draws it: antorder-study run for the part of a study the state
// asks for, the fields, the progress and the status, and the results of the study shown, with
// its chart and the runs to save as CSV. It decides and words nothing itself.
import { byId, drawAtWidth, element, runProgram, showTable } from './dom.js';
import { askStudy, cancelStudy } from './state.js';
import { STUDY_FIELDS, studyFailure } from './study.js';
import { studyChartSvg } from './study_chart.js';
import { CONFIG_NAMES, studyPanelView, studyResults } from './study_view.js';

// Runs the part of the study that the state asks for, `request`, a row a run and then a row an
// iteration: its result as the state takes it, the program's refusal, or its failure.
export function runStudyPart({ serial, runs, iterations }) {
  try {
    const ofRuns = runProgram('study-program', runs);
    if (ofRuns.status === 2) {
      return { serial, status: 2, said: ofRuns.err };
    }
    const ofIterations = runProgram('study-program', iterations);
    for (const { status, err } of [ofRuns, ofIterations]) {
      if (status !== 0) {
        throw new Error(`it ended with status ${status}: ${err}`);
      }
    }
    return { serial, status: 0, runs: ofRuns.out, iterations: ofIterations.out };
  } catch (error) {
    return { serial, failure: studyFailure(error.message) };
  }
}

// The field of the option `name` of the configuration numbered `index` from 0.
const fieldId = (index, name) => `study-${index}-${name}`;

// The configurations as typed in the panel.
const typedConfigs = () =>
  CONFIG_NAMES.map((_, index) =>
    Object.fromEntries(STUDY_FIELDS.map((name) => [name, byId(fieldId(index, name)).value])),
  );

// The results drawn: the study shown, its chart's series, how to draw the chart again, and the
// address of its runs as CSV.
const drawn = { results: null, range: null, redraw: () => {}, csv: null };

// The chart of the results drawn, `width` units wide; none while they are hidden.
const chart = (width) =>
  drawn.results === null || width === 0
    ? ''
    : studyChartSvg({
        series: drawn.results.series,
        names: CONFIG_NAMES,
        range: drawn.range,
        width,
        words: drawn.results.chartWords.text,
      });

// The results of the study shown, `shown`, where the suite's scores span `range`, or none.
function showResults(shown, range) {
  byId('study-results').hidden = shown === null;
  byId('study-save').hidden = shown === null;
  if (drawn.csv !== null) {
    URL.revokeObjectURL(drawn.csv);
  }
  drawn.results = shown === null ? null : studyResults(shown, range.high);
  drawn.range = range;
  drawn.csv = shown === null ? null : URL.createObjectURL(new Blob([drawn.results.csv]));
  if (shown === null) {
    return;
  }
  const { configs, final, reached, statistics } = drawn.results;
  byId('study-configs').replaceChildren(
    ...configs.map(({ title, reached: words }) => element('li', {}, `${title.text} ${words.text}`)),
  );
  showTable(byId('study-final'), final);
  showTable(byId('study-reached'), reached);
  byId('study-statistics').replaceChildren(
    ...statistics.map(({ text }) => element('li', {}, text)),
  );
  byId('study-save').href = drawn.csv;
  drawn.redraw(true);
}

// The panel of the page's state `state`, the state before it `previous`, where the suite's scores
// span `range`.
export function showStudy(state, previous, range) {
  const { study } = state;
  if (previous?.study.fields !== study.fields) {
    study.fields.forEach((config, index) =>
      STUDY_FIELDS.forEach((name) => {
        byId(fieldId(index, name)).value = config[name];
      }),
    );
  }
  const view = studyPanelView(study);
  for (const field of document.querySelectorAll('#study-form [id^="study-"]')) {
    if (field.id === view.invalid) {
      field.setAttribute('aria-invalid', 'true');
    } else {
      field.removeAttribute('aria-invalid');
    }
  }
  byId('study-progress').hidden = view.progress === null;
  if (view.progress !== null) {
    byId('study-progress').max = view.progress.max;
    byId('study-progress').value = view.progress.value;
  }
  byId('study-status').textContent = view.status.text;
  byId('study-cancel').hidden = !view.running;
  if (previous?.study.shown !== study.shown) {
    showResults(study.shown, range);
  }
}

// Starts drawing the chart at the width it has, once the panel is ready.
export function drawStudyChart() {
  drawn.redraw = drawAtWidth('study-chart', chart);
}

// Listens to the panel's Run and Cancel, handing each to the state by `dispatch`.
export function listenStudy(dispatch) {
  byId('study-form').addEventListener('submit', (event) => {
    event.preventDefault();
    dispatch(askStudy, typedConfigs());
  });
  byId('study-cancel').addEventListener('click', () => dispatch(cancelStudy));
}
