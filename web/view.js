// The view of a step: everything the page shows of it, worked out from the trace without a DOM:
// where it stands, each ant's path, the line of the procedure it applies, its sentence, its
// table, the levels an update changed, the heat map and the question it asks first. One function
// a kind of step. Every number comes from the trace that antorder-trace writes; every sentence
// comes with what it claims (claims.js).
import { claim, joined, said } from './claims.js';
import { approximately, listText, optionText, scoreText, valueText } from './format.js';
import { changeItem, changesOf, heatRange, heatView } from './heat.js';
import { keptQuestion, localQuestion, moveQuestion } from './questions.js';
import { drawWords, pathsOf, ruleWords, sideWords, toursSoFar, updateWords } from './words.js';
import { stepAt } from './steps.js';
import { faultsTable, scoresTable, startsTable, trailTable } from './tables.js';

const count = (number) => number.toLocaleString('en-GB');

// The pheromone table before the step's action: what the ants read in a pass, and what an update
// starts from; and after it.
function tableBefore(iteration, step) {
  if (step.kind === 'end' || step.kind === 'global') {
    return iteration.passes.at(-1).pheromone;
  }
  return step.kind === 'starts' || step.pass === 1
    ? iteration.pheromoneAtStart
    : iteration.passes[step.pass - 2].pheromone;
}
function tableAfter(iteration, step) {
  if (step.kind === 'local') {
    return iteration.passes[step.pass - 1].pheromone;
  }
  return step.kind === 'global' ? iteration.pheromone : tableBefore(iteration, step);
}

// Where the step stands: "Step 137 of 3,300: iteration 5, pass 2 of 5, ant 3".
function positionOf(shape, step) {
  const pass =
    step.pass === undefined
      ? ''
      : said`, pass ${claim('pass', step.pass)} of ${claim('passes', shape.passes)}`;
  const ant = step.ant === undefined ? '' : said`, ant ${claim('ant', step.ant)}`;
  return said`Step ${claim('step', step.index + 1, count(step.index + 1))} of ${claim('steps', shape.steps, count(shape.steps))}: iteration ${claim('iteration', step.iteration)}${pass}${ant}`;
}

// The parts every step's view has: where it stands, the paths so far, which ant moves, which tour
// is drawn kept, and the levels the step leaves.
function viewBase(context) {
  const { shape, step, iteration } = context;
  const tours = toursSoFar(iteration, step);
  return {
    step,
    position: positionOf(shape, step),
    tours,
    paths: pathsOf(tours),
    moving: step.kind === 'move' ? step.ant : 0,
    kept: step.kind === 'end' || step.kind === 'global' ? iteration.kept : 0,
    levels: context.after,
    range: context.range,
    changes: [],
    table: null,
    question: null,
  };
}

// The heat map of the step's levels, at the moment `moment` says.
const heatOf = (context, moment, marks = {}) =>
  heatView({ levels: context.after, moment, range: context.range, ...marks });

// The starts: each ant's draws, and the test each names.
function startsView(context) {
  const { iteration, instance } = context;
  const again = iteration.startHolders.filter((holder) => holder !== null).length;
  const redraws =
    again === 0
      ? ''
      : said`; ${claim('again', again)} ${again === 1 ? 'draw' : 'draws'} named a test ${claim('held', 'taken', 'already taken')}`;
  return {
    ...viewBase(context),
    line: 'starts',
    words: said`The ants draw their starts: ${claim('starts', iteration.starts, iteration.starts.join(', '))} for ants ${claim(
      'ants',
      iteration.starts.map((_, k) => k + 1),
      listText(iteration.starts.map((_, k) => k + 1)),
    )}${redraws}.`,
    table: startsTable(iteration, instance.faultMatrix.length),
    heat: heatOf(
      context,
      said`The levels the iteration starts from, which the ants read in its ${claim('readIn', 'first')} pass.`,
    ),
  };
}

// A move: the ant's draw against q0 and the rule it chose, or its way home, with the numbers the
// rule read, and the question before it.
function moveView(context) {
  const { iteration, step, parameters, instance } = context;
  const move = iteration.passes[step.pass - 1].moves[step.ant - 1];
  const where = said`Ant ${claim('ant', move.ant)}, on test ${claim('from', move.from)},`;
  const read = said`The levels the ants read in pass ${claim('pass', step.pass)}`;
  const base = viewBase(context);
  if (move.rule === 'home') {
    return {
      ...base,
      line: 'home',
      words: said`${where} has ${claim('taken', 'taken every test')}: it returns to test ${claim('to', move.to)}, where it started.`,
      heat: heatOf(
        context,
        said`${read}; the local update ${claim('localIs', 'after')} the pass changes them.`,
      ),
    };
  }
  const took =
    move.rule === 'trail'
      ? said` The edge ${claim('took', [move.from, move.to], `${move.from} → ${move.to}`)} the ant took is outlined.`
      : '';
  return {
    ...base,
    line: move.rule,
    words: said`${where} ${drawWords(move, parameters)}, ${sideWords(move, parameters)}, so ${ruleWords(move.rule)}, to test ${claim('to', move.to)}.`,
    table:
      move.rule === 'trail'
        ? trailTable(move, { read: context.before, cost: instance.cost, withWeights: true })
        : faultsTable(move, { faultMatrix: instance.faultMatrix, withCounts: true }),
    heat: heatOf(
      context,
      said`${read}; the local update ${claim('localIs', 'after')} the pass changes them.${took}`,
      {
        outlined: move.rule === 'trail' ? [{ from: move.from, to: move.to }] : [],
      },
    ),
    question: moveQuestion({ ...context, move, base }),
  };
}

// How many of the levels `moved` an update moved towards `target`, named `name`, it changed, and
// how many of them too little for the heat map's four significant digits to show; where it changed none, why:
// every one was at the target already, or rho of the way there is too small for single precision
// to add to any.
export function changedWords(changed, { moved, target, name }) {
  const hidden = changed.filter((c) => valueText(c.before) === valueText(c.after)).length;
  if (changed.length === 0) {
    return moved.every((level) => level === target)
      ? said`Every level it moves was at ${name} ${claim('unchanged', 'already')}, and stays there.`
      : said`No level changed: rho of the way to ${name} is ${claim('unchanged', 'too small')} for single precision to add to any.`;
  }
  const levels = changed.length === 1 ? 'level' : 'levels';
  const below =
    hidden === 0
      ? ''
      : said`, ${claim('hidden', hidden)} of them too little to show in the heat map's ${claim('digits', 4)} significant digits`;
  return said`${claim('changed', changed.length)} ${levels} changed${below}.`;
}

// A local update: every level moved rho of the way back to tau0.
function localView(context) {
  const { step, trace, parameters, before, after } = context;
  const changed = changesOf(before, after);
  const base = viewBase(context);
  const tau0 = said`${claim('tau0', trace.tau0, valueText(trace.tau0))}`;
  const heat =
    changed.length === 0
      ? said`${claim('when', 'after', 'After')} pass ${claim('pass', step.pass)}'s local update, which changed no level.`
      : said`${claim('when', 'after', 'After')} pass ${claim('pass', step.pass)}'s local update; the levels it changed are outlined.`;
  return {
    ...base,
    line: 'local',
    words: joined([
      said`${claim('when', 'after', 'After')} pass ${claim('pass', step.pass)}, the local update moved every level rho = ${claim('rho', parameters.rho, optionText(parameters.rho))} of the way back to tau0: ${updateWords(parameters, tau0)}.`,
      changedWords(changed, { moved: before.flat(), target: trace.tau0, name: 'tau0' }),
    ]),
    changes: changed.map(changeItem),
    heat: heatOf(context, heat, { outlined: changed, changed }),
    question: localQuestion({ ...context, changed, base }),
  };
}

// An iteration's end: each tour's score, and the ant the rule keeps.
function endView(context) {
  const { iteration, step, parameters, instance } = context;
  const kept = iteration.kept;
  const best = claim('best', parameters.keep);
  const base = { ...viewBase(context), line: 'select' };
  const heat = heatOf(
    context,
    said`${claim('when', 'after', 'After')} the ${claim('lastPass', 'last')} pass's local update, ${claim('endIs', 'before')} the global update.`,
  );
  return {
    ...base,
    words: said`End of iteration ${claim('iteration', step.iteration)}: ant ${claim('kept', kept)} is kept: its score, ${claim('score', iteration.scores[kept - 1], scoreText(iteration.scores[kept - 1]))}, is the ${best} of the iteration. Where ants share the ${best} score, the ${claim('tie', 'lowest')}-numbered is kept.`,
    table: scoresTable(iteration, instance.scoreDivisors),
    heat,
    question: keptQuestion({ ...context, base: { ...base, heat, kept: 0 } }),
  };
}

// The global update: the kept tour's edges pulled towards the deposit 1 / its score.
function globalView(context) {
  const { iteration, parameters, before, after } = context;
  const score = scoreText(iteration.scores[iteration.kept - 1]);
  const deposit = valueText(iteration.deposit, 6);
  const changed = changesOf(before, after);
  const heat =
    changed.length === 0
      ? said`${claim('when', 'after', 'After')} the global update, which changed no level.`
      : said`${claim('when', 'after', 'After')} the global update; the edges it ${claim('moved', 'reinforced')} are outlined.`;
  return {
    ...viewBase(context),
    line: 'global',
    words: joined([
      said`The global update pulled the ${claim('edges', iteration.reinforced.length)} edges of ant ${claim('kept', iteration.kept)}'s tour towards the deposit ${claim('numerator', 1)} / ${claim('score', iteration.scores[iteration.kept - 1], score)} ${claim('sign', approximately(1 / Number(score), iteration.deposit, 6))} ${claim('deposit', iteration.deposit, deposit)}: ${updateWords(parameters, said`${claim('deposit', iteration.deposit, deposit)}`)}.`,
      changedWords(changed, {
        moved: iteration.reinforced.map(([from, to]) => before[from - 1][to - 1]),
        target: iteration.deposit,
        name: 'the deposit',
      }),
    ]),
    changes: changed.map(changeItem),
    heat: heatOf(context, heat, { outlined: changed, changed }),
  };
}

const VIEWS = {
  starts: startsView,
  move: moveView,
  local: localView,
  end: endView,
  global: globalView,
};

// Everything the page shows of the step numbered `index` from 0 of the run of `trace`.
export function stepView(trace, shape, index) {
  const step = stepAt(shape, index);
  const iteration = trace.iterations[step.iteration - 1];
  return VIEWS[step.kind]({
    trace,
    shape,
    step,
    iteration,
    parameters: trace.parameters,
    instance: trace.instance,
    range: heatRange(trace),
    before: tableBefore(iteration, step),
    after: tableAfter(iteration, step),
  });
}
