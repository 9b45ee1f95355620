// Your turn: the learner performs an iteration of the run shown, entry by entry, in the program's
// order, and each entry is graded against the trace. An entry asks what one action of the search
// comes to: the test a start draw names and whether it is a retake; the rule a move's draw
// chooses and the test the ant takes; a level a local update leaves; each tour's S and score and
// the ant the rule keeps; each level the global update leaves. A number is right when it agrees
// with the trace's to the digits the page shows, rounded either way; a choice, when it is the
// trace's. A wrong entry gets its working, with the learner's number beside the right one and the
// slip it shows where it is a typical one.
import { claim, joined, said } from './claims.js';
import { fractionText, listText, optionText, scoreText, valueText } from './format.js';
import { changesOf } from './heat.js';
import { indexOf } from './steps.js';
import { openTests } from './tables.js';

const count = (number) => number.toLocaleString('en-GB');

// How a number entry is written and graded: a whole number, or a level with four significant
// digits, or a score with six decimals, as the page writes each.
export const DIGITS = {
  whole: { words: 'a whole number', unit: () => 1 },
  level: {
    words: 'to four significant digits',
    unit: (exact) => 10 ** (Math.floor(Math.log10(Math.abs(exact))) - 3),
  },
  score: { words: 'to six decimal places', unit: () => 1e-6 },
};

// The number a learner typed, or null where it is none: digits with one point at most.
export const typedNumber = (text) =>
  /^\s*\d*\.?\d+\s*$|^\s*\d+\.\s*$/.test(text) ? Number(text) : null;

// Whether `entered` agrees with `exact` to the digits `digits` names, rounded either way: within
// one unit of its last digit.
export const agrees = (entered, exact, digits) =>
  digits === 'whole'
    ? entered === exact
    : Math.abs(entered - exact) < DIGITS[digits].unit(exact) * (1 - 1e-9);

const YES_NO = [
  { value: 'yes', label: said`Yes` },
  { value: 'no', label: said`No` },
];
const RULES = [
  { value: 'trail', label: said`The ${claim('rule', 'heaviest trail')}` },
  { value: 'faults', label: said`The ${claim('rule', 'most new faults')}` },
];

// An entry: `kind`, the tally's, `step` its index, `asks` its question, `input` a number of the
// digits named, or a choice of `choices`, `answer`, and `working(entered)`, the words that work
// it out, with the slip the entered value shows where it is a typical one; and `shown()`, the
// answer with its working.
function entry(fields) {
  const answer = fields.choices
    ? fields.choices.find(({ value }) => value === fields.answer).label
    : said`${claim('answer', fields.answer, ANSWER_TEXT[fields.input](fields.answer))}`;
  const shown = () => joined([said`The answer is ${answer}:`, fields.working(null)]);
  return { id: `${fields.step}-${fields.name}`, shown, ...fields };
}

// How the page writes a number answer of each kind.
const ANSWER_TEXT = { whole: String, level: (value) => valueText(value), score: scoreText };

// The entries of the start draws: for each draw, the test it names, and whether another ant
// already starts on it.
function startEntries({ it, step, tests }) {
  const starts = [];
  return it.startDraws.flatMap((draw, k) => {
    const named = it.startPicks[k];
    const holder = it.startHolders[k];
    const taken = starts.map(
      (test, a) => said`ant ${claim('ant', a + 1)} on test ${claim('test', test)}`,
    );
    if (holder === null) {
      starts.push(named);
    }
    const remainder = draw % tests;
    const names = said`${claim('draw', draw)} modulo ${claim('tests', tests)} is ${claim('remainder', remainder)}; plus ${claim('offset', 1)}, test ${claim('named', named)}`;
    const held =
      taken.length === 0
        ? said`no ant starts on a test yet`
        : said`the starts so far are ${joined(taken, ', ')}`;
    return [
      entry({
        kind: 'starts',
        step,
        name: `draw${k + 1}`,
        input: 'whole',
        answer: named,
        asks: said`Ant ${claim('ant', it.startAnts[k])} draws ${claim('draw', draw)}. Which test does it name?`,
        working: (entered) =>
          said`${names}${entered === remainder && remainder !== named ? said`; you entered ${claim('slip', 'the remainder')}, with no ${claim('offset', 1)} added` : ''}.`,
      }),
      entry({
        kind: 'starts',
        step,
        name: `retake${k + 1}`,
        choices: YES_NO,
        answer: holder === null ? 'no' : 'yes',
        asks: said`Is test ${claim('named', named)} a retake: another ant's start already?`,
        working: () =>
          said`${held}${holder === null ? said`: none on test ${claim('named', named)}` : said`: ant ${claim('holder', holder)} starts on test ${claim('named', named)}, so the draw is made again; that start was ${claim('slip', 'forgotten')}`}.`,
      }),
    ];
  });
}

// The words that work out the rule a move's draw chooses.
const ruleWorking = (move, parameters) =>
  said`q = ${claim('draw', move.draw)} / ${claim('limit', parameters.randLimit)} = ${claim('q', move.q, fractionText(move, parameters.q0))}, ${claim('side', move.rule === 'trail' ? 'below' : 'not below')} q0 = ${claim('q0', parameters.q0, optionText(parameters.q0))}, so the ${claim('rule', move.rule === 'trail' ? 'heaviest trail' : 'most faults')}`;

// The words that work out the test a move takes: each test's weight, or count of new faults.
function testWorking(move) {
  const trail = move.rule === 'trail';
  const values = openTests(move).map((test) =>
    trail
      ? said`test ${claim('test', test)} ${claim('weight', move.weights[test - 1], valueText(move.weights[test - 1], 6), { test })}`
      : said`test ${claim('test', test)} ${claim('new', move.newFaults[test - 1], String(move.newFaults[test - 1]), { test })}`,
  );
  const what = trail ? said`pheromone ÷ run time²` : said`new faults`;
  return said`${what}: ${joined(values, ', ')}; the ${claim('best', trail ? 'largest' : 'most')} wins, the ${claim('tie', 'lower')} test on a tie: test ${claim('to', move.to)}`;
}

// The entries of a move: the rule its draw chooses, and where it has a choice, the test it takes.
function moveEntries({ move, parameters, step }) {
  if (move.rule === 'home') {
    return [];
  }
  const ant = said`Ant ${claim('ant', move.ant)}, on test ${claim('from', move.from)}, draws ${claim('draw', move.draw)}`;
  const rule = entry({
    kind: 'moves',
    step,
    name: 'rule',
    choices: RULES,
    answer: move.rule,
    asks: said`${ant}. Which rule does the draw choose?`,
    working: (entered) =>
      said`${ruleWorking(move, parameters)}${entered !== move.rule ? said`: the draw was compared with q0 ${claim('slip', 'the wrong way')}` : ''}.`,
  });
  const open = openTests(move);
  if (open.length === 1) {
    return [rule];
  }
  const test = entry({
    kind: 'moves',
    step,
    name: 'test',
    answer: move.to,
    choices: open.map((t) => ({ value: t, label: said`Test ${claim('test', t)}` })),
    asks: said`${ant}, ${claim('side', move.rule === 'trail' ? 'below' : 'not below')} q0. Which test does it take?`,
    working: () => said`${testWorking(move)}.`,
  });
  return [rule, test];
}

// The words that work out an update of a level: "old × (1 − rho) + target × rho = ..." with the
// numbers, and the slip the entered value shows: the level moved towards the other target, rho
// and 1 − rho swapped, or the level left as it was.
function updateWorking({ old, target, other, after, parameters, entered }) {
  const rho = parameters.rho;
  const slips = [
    [old * (1 - rho) + other.value * rho, `${other.name} for ${target.name}`],
    [old * rho + target.value * (1 - rho), 'rho and 1 − rho swapped'],
    [old, 'no update'],
  ];
  const slip = slips.find(
    ([value]) =>
      entered !== null && agrees(entered, value, 'level') && !agrees(entered, after, 'level'),
  );
  const worked = said`${claim('old', old, valueText(old))} × ${claim('keepShare', 1 - rho, optionText(1 - rho))} + ${claim('target', target.value, valueText(target.value, 6))} × ${claim('rho', rho, optionText(rho))} = ${claim('newLevel', after, valueText(after))}`;
  return said`new = old × (1 − rho) + ${target.name} × rho = ${worked}${slip ? said`; your ${claim('entered', entered)} is the level with ${claim('slip', slip[1])}` : ''}.`;
}

// The entries of a local update: the new level of the edge that stood highest among those it
// changes; none where it changes none.
function localEntries({ before, after, parameters, trace, step, deposit }) {
  const changed = changesOf(before, after);
  if (changed.length === 0) {
    return [];
  }
  const edge = changed.reduce((a, b) => (b.before > a.before ? b : a));
  return [
    entry({
      kind: 'local',
      step,
      edge,
      name: `${edge.from}-${edge.to}`,
      input: 'level',
      answer: edge.after,
      asks: said`After the pass, what is the level of the edge ${claim('from', edge.from)} → ${claim('to', edge.to)}, which stood at ${claim('old', edge.before, valueText(edge.before))}? (${DIGITS.level.words})`,
      working: (entered) =>
        updateWorking({
          old: edge.before,
          after: edge.after,
          parameters,
          entered,
          target: { value: trace.tau0, name: 'tau0' },
          other: { value: deposit, name: 'the last deposit' },
        }),
    }),
  ];
}

// The entries of an iteration's end: each tour's S and score, and the ant the rule keeps.
function endEntries({ it, parameters, step }) {
  const perTour = it.tours.flatMap((tour, k) => {
    const ant = k + 1;
    const positions = it.firstFound[k];
    const sum = positions.reduce((a, b) => a + b, 0);
    return [
      entry({
        kind: 'end',
        step,
        name: `S${ant}`,
        input: 'whole',
        answer: sum,
        asks: said`Ant ${claim('ant', ant)}'s tour is ${claim('tour', tour, tour.join(' → '))}. What is its S, the sum over the faults of the position of the ${claim('found', 'first')} test that detects each?`,
        working: () =>
          said`the positions of the ${claim('found', 'first')} tests that detect faults 1 to 5 are ${claim('positions', positions, listText(positions))}: S = ${claim('sum', sum)}.`,
      }),
      entry({
        kind: 'end',
        step,
        name: `score${ant}`,
        input: 'score',
        answer: it.scores[k],
        asks: said`What is ant ${claim('ant', ant)}'s score, 1 − S / 25 − 1 / 10? (${DIGITS.score.words})`,
        working: () =>
          said`${claim('formula', 'score', `1 − ${sum} / 25 − 1 / 10`)} = ${claim('score', it.scores[k], scoreText(it.scores[k]))}.`,
      }),
    ];
  });
  const best = parameters.keep;
  const other = best === 'smallest' ? 'largest' : 'smallest';
  const scores = it.scores.map(
    (score, k) =>
      said`ant ${claim('ant', k + 1)} ${claim('score', score, scoreText(score), { ant: k + 1 })}`,
  );
  const kept = entry({
    kind: 'end',
    step,
    name: 'kept',
    answer: it.kept,
    choices: it.tours.map((_, k) => ({ value: k + 1, label: said`Ant ${claim('ant', k + 1)}` })),
    asks: said`Which ant does the rule keep: the ${claim('best', best)} score, the ${claim('tie', 'lowest')} ant on a tie?`,
    working: (entered) => {
      const opposite =
        entered !== it.kept &&
        it.scores[entered - 1] === (other === 'largest' ? Math.max : Math.min)(...it.scores);
      const slip = opposite
        ? said`; ant ${claim('entered', entered)}'s is the ${claim('slip', other)}`
        : '';
      return said`the scores are ${joined(scores, ', ')}: the ${claim('best', best)} is ant ${claim('kept', it.kept)}'s${slip}.`;
    },
  });
  return [...perTour, kept];
}

// The entries of the global update: the new level of each edge of the kept tour.
function globalEntries({ it, before, parameters, trace, step }) {
  return it.reinforced.map(([from, to]) => {
    const old = before[from - 1][to - 1];
    const after = it.pheromone[from - 1][to - 1];
    return entry({
      kind: 'global',
      step,
      name: `${from}-${to}`,
      input: 'level',
      answer: after,
      asks: said`The kept tour's edge ${claim('from', from)} → ${claim('to', to)} stood at ${claim('old', old, valueText(old))}. What is its level after the global update? (${DIGITS.level.words})`,
      working: (entered) =>
        updateWorking({
          old,
          after,
          parameters,
          entered,
          target: { value: it.deposit, name: 'the deposit' },
          other: { value: trace.tau0, name: 'tau0' },
        }),
    });
  });
}

// Every entry of iteration `number` of the run of `trace`, of the shape `shape`, in the program's
// order.
export function entriesOf(trace, shape, number) {
  const it = trace.iterations[number - 1];
  const { parameters } = trace;
  const at = (within) => indexOf(shape, number, within);
  const deposit = number === 1 ? trace.tau0 : trace.iterations[number - 2].deposit;
  const passes = it.passes.flatMap((pass, p) => {
    const first = 2 + p * (shape.ants + 1);
    const before = p === 0 ? it.pheromoneAtStart : it.passes[p - 1].pheromone;
    return [
      ...pass.moves.flatMap((move, k) => moveEntries({ move, parameters, step: at(first + k) })),
      ...localEntries({
        before,
        after: pass.pheromone,
        parameters,
        trace,
        step: at(first + shape.ants),
        deposit,
      }),
    ];
  });
  return [
    ...startEntries({ it, step: at(1), tests: trace.instance.faultMatrix.length }),
    ...passes,
    ...endEntries({ it, parameters, step: at(shape.perIteration - 1) }),
    ...globalEntries({
      it,
      before: it.passes.at(-1).pheromone,
      parameters,
      trace,
      step: at(shape.perIteration),
    }),
  ];
}

// The grade of what a learner entered, `entered` (text for a number, a value for a choice), for
// `entry`: right or not, the value read, and where it is not right, the working.
export function grade(entry, entered) {
  const value = entry.input === undefined ? entered : typedNumber(entered);
  const chosen = entry.choices?.find((choice) => choice.value === value);
  if (entry.input === undefined && chosen === undefined) {
    return { right: false, value, words: said`Choose one of the answers offered.` };
  }
  if (value === null) {
    return {
      right: false,
      value,
      words: said`That is no number: write one with digits and at most one point.`,
    };
  }
  const right =
    entry.input === undefined ? value === entry.answer : agrees(value, entry.answer, entry.input);
  const yours = chosen?.label ?? said`${claim('entered', value)}`;
  const words = right
    ? said`${claim('verdict', 'right', 'Right')}.`
    : joined([
        said`${claim('verdict', 'not this time', 'Not this time')}: you entered ${yours};`,
        entry.working(value),
      ]);
  return { right, value, words };
}

// The tally of an iteration performed, or so far: for each kind of entry, how many were right at
// the first try, of how many; `done` gives each entry's outcome: 'first', 'later' or 'shown'.
export function tally(entries, done, finished = true) {
  const kinds = ['starts', 'moves', 'local', 'end', 'global'];
  const words = {
    starts: 'the start draws',
    moves: 'the moves',
    local: 'the local updates',
    end: "the iteration's end",
    global: 'the global update',
  };
  const parts = kinds.flatMap((kind) => {
    const of = entries.filter((e) => e.kind === kind);
    const first = of.filter((e) => done[e.id] === 'first').length;
    return of.length === 0
      ? []
      : [said`${words[kind]} ${claim('first', first)} of ${claim('asked', of.length)}`];
  });
  const first = entries.filter((e) => done[e.id] === 'first').length;
  const lead = finished ? 'Right' : 'So far, right';
  return said`${lead} at the ${claim('try', 'first')} try: ${claim('first', first, count(first))} of ${claim('asked', entries.length, count(entries.length))} entries: ${joined(parts, ', ')}.`;
}
