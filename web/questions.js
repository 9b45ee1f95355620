// The questions the page asks first, in the answering mode: before a move, which test the ant
// takes (with one test left, which rule its draw chooses); before a local update that changes a
// level, the new level of the edge that stood highest; before an iteration's end, which ant is
// kept. Each comes with the step as it stood before its decision, the numbers the answer needs,
// its choices, its answer and the verdict on each choice, every sentence with its claims.
import { claim, said } from './claims.js';
import {
  approximately,
  fractionText,
  listText,
  numbersOf,
  optionText,
  scoreText,
  tourText,
  valueText,
} from './format.js';
import { edgeText, heatView } from './heat.js';
import {
  faultsTable,
  openTests,
  suiteTable,
  trailTable,
  weightDigits,
  weightText,
} from './tables.js';
import { drawWords, pathsOf, ruleWords, sideWords, toursSoFar, updateWords } from './words.js';

// A question: the step as `shown` before its decision, with `prompt` for words and the numbers
// `table`; its choices, each { value, label }; its answer; and `reply(choice)`, the words of the
// verdict on a choice.
function question({ shown, prompt, table, choices, answer, reply }) {
  return {
    shown: { ...shown, paths: pathsOf(shown.tours), words: prompt, table, changes: [] },
    choices,
    answer,
    verdict: (choice) => ({ right: choice === answer, words: reply(choice) }),
  };
}

// The opening of a verdict: right, or not, with the choice named.
const verdictOpening = (right, chosen) =>
  right
    ? said`${claim('verdict', 'right', 'Right')}: `
    : said`${claim('verdict', 'not this time', 'Not this time')}: you chose ${chosen}, and `;

// Why the chosen candidate lost to the winner: "test 4's weight is 0.1; test 3's, 0.4, is the
// largest", or where both have the same, `tied`, the tie rule.
function lostBecause({ chosen, winner, noun, what, value, best, tie, tied }) {
  const name = (id) => said`${claim('noun', noun)} ${claim('candidate', id)}`;
  if (tied) {
    return said`${name(chosen)} has the ${claim('relation', 'same', 'same')} ${claim('what', what)} as ${name(winner)}, ${value(winner)}, and on a tie ${tie}`;
  }
  return said`${name(chosen)}'s ${claim('what', what)} is ${value(chosen)}; ${name(winner)}'s, ${value(winner)}, is the ${claim('relation', best)}`;
}

const RULE_CHOICES = [
  { value: 'trail', label: said`The ${claim('rule', 'heaviest trail')}` },
  { value: 'faults', label: said`The ${claim('rule', 'most new faults')}` },
];

// Before a move with one test left: which rule its draw chooses.
function ruleQuestion({ move, parameters, shown, left }) {
  const where = said`Ant ${claim('ant', move.ant)}, on test ${claim('from', move.from)},`;
  const why = said`${claim('q', move.q, fractionText(move, parameters.q0))} is ${sideWords(move, parameters)}, so ${ruleWords(move.rule)}; either way it takes test ${claim('to', left)}, its ${claim('lastTest', 'last')}.`;
  return question({
    shown,
    prompt: said`${where} has one test left, test ${claim('left', left)}, and ${drawWords(move, parameters)}. Which rule does the draw choose?`,
    table: null,
    choices: RULE_CHOICES,
    answer: move.rule,
    reply: (choice) =>
      said`${verdictOpening(choice === move.rule, RULE_CHOICES.find(({ value }) => value === choice).label)}${why}`,
  });
}

// Before a move: which test the ant takes, from its draw, its side of q0, and the numbers the
// rule reads; or, with one test left, which rule the draw chooses.
export function moveQuestion({ move, parameters, instance, iteration, step, before, base }) {
  const shown = {
    ...base,
    tours: toursSoFar(iteration, { ...step, ant: step.ant - 1 }),
    moving: 0,
    levels: before,
    line: move.rule,
    heat: heatView({
      levels: before,
      moment: said`The levels the ants read in pass ${claim('pass', step.pass)}.`,
      range: base.range,
    }),
  };
  const open = openTests(move);
  if (open.length === 1) {
    // The pass's line, not the rule's, which would give the answer away.
    return ruleQuestion({ move, parameters, shown: { ...shown, line: 'pass' }, left: open[0] });
  }
  const trail = move.rule === 'trail';
  const how = trail
    ? said`of the tests it has ${claim('candidates', 'not taken')}, the ${claim('best', 'largest')} pheromone level (the heat map, ${claim('axis', 'row')} ${claim('from', move.from)}) over run time²`
    : said`it has detected faults ${claim('detected', numbersOf(move.detected), listText(numbersOf(move.detected)))}`;
  const digits = trail ? weightDigits(move, before, instance.cost) : 0;
  const value = (test) =>
    trail
      ? said`${claim('weight', move.weights[test - 1], weightText(move, { read: before, cost: instance.cost, test, digits }), { test })}`
      : said`${claim('new', move.newFaults[test - 1], String(move.newFaults[test - 1]), { test })}`;
  return question({
    shown,
    prompt: said`Ant ${claim('ant', move.ant)}, on test ${claim('from', move.from)}, has ${claim('took', 'taken')} ${move.taken.length > 1 ? 'tests' : 'test'} ${claim('taken', move.taken, listText(move.taken))} and ${drawWords(move, parameters)}, ${sideWords(move, parameters)}, so ${ruleWords(move.rule)}: ${how}. Which test does it take?`,
    table: trail
      ? trailTable(move, { read: before, cost: instance.cost, withWeights: false })
      : faultsTable(move, { faultMatrix: instance.faultMatrix, withCounts: false }),
    choices: open.map((test) => ({ value: test, label: said`Test ${claim('test', test)}` })),
    answer: move.to,
    reply: (choice) =>
      choice === move.to
        ? said`${verdictOpening(true)}ant ${claim('ant', move.ant)} takes test ${claim('to', move.to)}.`
        : said`${verdictOpening(false, said`test ${claim('chosen', choice)}`)}ant ${claim('ant', move.ant)} takes test ${claim('to', move.to)}: ${lostBecause({ chosen: choice, winner: move.to, noun: 'test', what: trail ? 'weight' : 'count of new faults', value, best: trail ? 'largest' : 'most', tie: said`the ${claim('tie', 'lower')} test wins`, tied: (trail ? move.weights : move.newFaults)[choice - 1] === (trail ? move.weights : move.newFaults)[move.to - 1] })}.`,
  });
}

// Before an iteration's end: which ant's tour is kept, from the tours, the faults each test
// detects and the rule.
export function keptQuestion({ iteration, step, instance, parameters, base }) {
  const [nm, twoN] = instance.scoreDivisors;
  const ants = iteration.tours.map((_, k) => k + 1);
  const score = (ant) =>
    said`${claim('score', iteration.scores[ant - 1], scoreText(iteration.scores[ant - 1]), { ant })}`;
  return question({
    shown: base,
    prompt: said`Iteration ${claim('iteration', step.iteration)} ends with the tours ${claim('tours', iteration.tours, iteration.tours.map(tourText).join('; '))} of ants ${claim('ants', ants, listText(ants))}. Each scores ${claim('formula', 'score', `1 − S / ${nm} − 1 / ${twoN}`)}, S the sum, over the faults, of the position of the ${claim('found', 'first')} test that detects each; the ${claim('best', parameters.keep)} score is kept, the ${claim('tie', 'lowest')} ant on a tie. Which ant is kept?`,
    table: suiteTable(instance.faultMatrix),
    choices: ants.map((ant) => ({ value: ant, label: said`Ant ${claim('choice', ant)}` })),
    answer: iteration.kept,
    reply: (choice) =>
      choice === iteration.kept
        ? said`${verdictOpening(true)}ant ${claim('kept', iteration.kept)} is kept.`
        : said`${verdictOpening(false, said`ant ${claim('chosen', choice)}`)}ant ${claim('kept', iteration.kept)} is kept: ${lostBecause({ chosen: choice, winner: iteration.kept, noun: 'ant', what: 'score', value: score, best: parameters.keep, tie: said`the ${claim('tie', 'lowest')} ant is kept`, tied: iteration.scores[choice - 1] === iteration.scores[iteration.kept - 1] })}.`,
  });
}

// After a pass: the new level of the edge that stood highest, from its level and the rule. The
// choices are that level, the level unchanged, tau0, and the level with rho and 1 − rho swapped,
// each as the page writes it, in increasing order; an update whose choices all read alike, as
// where rho near 1 leaves every level at tau0, or that changes no level, asks nothing.
export function localQuestion({ changed, parameters, trace, step, before, range, base }) {
  if (changed.length === 0) {
    return null;
  }
  const edge = changed.reduce((a, b) => (b.before > a.before ? b : a));
  const tau0 = valueText(trace.tau0);
  const candidates = [
    edge.after,
    edge.before,
    trace.tau0,
    edge.before * parameters.rho + trace.tau0 * (1 - parameters.rho),
  ];
  const choices = [...new Set(candidates.sort((a, b) => a - b).map((level) => valueText(level)))];
  if (choices.length < 2) {
    return null;
  }
  const old = valueText(edge.before);
  const fromShown =
    Number(old) * Number(optionText(1 - parameters.rho)) + Number(tau0) * parameters.rho;
  const worked = said`${claim('old', edge.before, old)} × ${claim('keepShare', 1 - parameters.rho, optionText(1 - parameters.rho))} + ${claim('tau0', trace.tau0, tau0)} × ${claim('rho', parameters.rho, optionText(parameters.rho))} ${claim('sign', approximately(fromShown, edge.after))} ${claim('newLevel', edge.after, valueText(edge.after))}`;
  const shownBase = { ...base, levels: before, line: 'local' };
  return question({
    shown: {
      ...shownBase,
      heat: heatView({
        levels: before,
        moment: said`The levels ${claim('when', 'before')} pass ${claim('pass', step.pass)}'s local update; the edge asked about is outlined.`,
        outlined: [edge],
        range,
      }),
    },
    prompt: said`${claim('when', 'after', 'After')} pass ${claim('pass', step.pass)}, the local update moves every level rho = ${claim('rho', parameters.rho, optionText(parameters.rho))} of the way back to tau0 = ${claim('tau0', trace.tau0, tau0)}: ${updateWords(parameters, said`${claim('tau0', trace.tau0, tau0)}`)}. The edge ${edgeText(edge)}, outlined in the heat map, stood at ${claim('old', edge.before, old)}. What is its new level?`,
    table: null,
    choices: choices.map((level) => ({
      value: level,
      label: said`${claim('choice', Number(level), level)}`,
    })),
    answer: valueText(edge.after),
    reply: (choice) =>
      said`${verdictOpening(choice === valueText(edge.after), said`${claim('chosen', Number(choice), choice)}`)}${worked}.`,
  });
}
