// The replay read for its meaning: every sentence, caption, table cell, list item and question
// that the view writes of every step of a run, each claim checked (claims.js) against what the
// search, computed again from its description (search.js) with the run's parameters, does at that
// step, and each relation a word states (below q0, the largest, the lower on a tie, before or
// after, taken, reinforced, row and column, the darker the higher) worked out again.
import assert from 'node:assert/strict';
import { checkClaims, claimsEach, expectClaims, writes } from './claims.js';
import { independentSearch } from './search.js';
import { heatRange } from '../web/heat.js';
import { shapeOf } from '../web/steps.js';
import { stepView } from '../web/view.js';

const f = Math.fround;
const byOf = (check) => (claim) => check(claim.of, claim.value);
const near = (value) => (claim) => writes(claim.text, value);
const numbersOf = (flags) => flags.flatMap((on, k) => (on ? [k + 1] : []));
const edgeKey = (a, b) => `${a}-${b}`;

// Where the step numbered `index` from 0 stands in a run of `passes` passes of `ants` ants.
function stepOf(index, { passes, ants }) {
  const per = 1 + passes * (ants + 1) + 2;
  const [iteration, within] = [Math.floor(index / per) + 1, (index % per) + 1];
  if (within === 1 || within >= per - 1) {
    return { index, iteration, kind: { 1: 'starts', [per - 1]: 'end', [per]: 'global' }[within] };
  }
  const [pass, slot] = [Math.floor((within - 2) / (ants + 1)) + 1, ((within - 2) % (ants + 1)) + 1];
  return slot > ants
    ? { index, iteration, kind: 'local', pass }
    : { index, iteration, kind: 'move', pass, ant: slot };
}

// The levels the search holds before the step's action and after it.
function levelsAt(it, step) {
  const ended = step.kind === 'end' || step.kind === 'global';
  const before = ended
    ? it.passes.at(-1).pheromone
    : step.kind === 'starts' || step.pass === 1
      ? it.pheromoneAtStart
      : it.passes[step.pass - 2].pheromone;
  const after =
    { local: () => it.passes[step.pass - 1].pheromone, global: () => it.pheromone }[
      step.kind
    ]?.() ?? before;
  return { before, after };
}

// The edges whose levels differ between `before` and `after`, in order, with both levels.
const changesOf = (before, after) =>
  before.flatMap((row, a) =>
    row.flatMap((was, b) =>
      was === after[a][b] ? [] : [{ from: a + 1, to: b + 1, was, is: after[a][b] }],
    ),
  );

// Each ant's path by the end of the step.
function toursAt(it, step) {
  const done = { starts: 0, move: step.pass - 1, local: step.pass }[step.kind] ?? it.passes.length;
  return it.tours.map((tour, k) =>
    tour.slice(0, done + 1 + (step.kind === 'move' && k < step.ant ? 1 : 0)),
  );
}

// Relative luminance of an "rgb(r, g, b)" colour, as WCAG defines it.
const luminance = (colour) =>
  colour
    .match(/\d+/g)
    .map((c) => Number(c) / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4))
    .reduce((sum, c, k) => sum + [0.2126, 0.7152, 0.0722][k] * c, 0);

// The heat map: its orientation, the moment its caption names, each cell's level, shade, outline
// and the way it went, the darker the higher, on the run's one scale.
export function readHeat(heat, { levels, moment, outlined, range, where }) {
  const { before, after } = levels;
  const shades = {
    shade: (c) => ['darker', 'lighter'].includes(c.value),
    shadeMeans: (c) =>
      c.value ===
      { darker: 'higher', lighter: 'lower' }[
        heat.caption.claims.find(({ key }) => key === 'shade').value
      ],
  };
  expectClaims(heat.caption, { rows: 'row', columns: 'column', ...shades, ...moment }, where);
  expectClaims(
    heat.scale,
    {
      lowShade: (c) => c.value === 'white' && heat.low === 'rgb(255, 255, 255)',
      white: 'lowest',
      darkest: 'highest',
      low: near(range.low),
      high: near(range.high),
    },
    where,
  );
  const marked = [];
  heat.cells.forEach((row, a) =>
    row.forEach((cell, b) => {
      const [was, is] = [before[a][b], after[a][b]];
      expectClaims(
        cell.text,
        { level: byOf((of, value) => of.from === a + 1 && of.to === b + 1 && f(value) === is) },
        where,
      );
      assert.equal(
        cell.change !== null,
        was !== is,
        `${where}: whether ${a + 1} → ${b + 1} went up or down`,
      );
      if (cell.change !== null) {
        expectClaims(cell.change, { went: is > was ? 'rose' : 'fell' }, where);
      }
      if (cell.marked) {
        marked.push(edgeKey(a + 1, b + 1));
      }
    }),
  );
  assert.deepEqual(marked, outlined, `${where}: the edges outlined`);
  const cells = after
    .flat()
    .map((level, k) => ({ level, shade: luminance(heat.cells[Math.floor(k / 5)][k % 5].colour) }));
  for (const x of cells) {
    assert.ok(
      cells.every((y) => !(x.level < y.level) || x.shade >= y.shade),
      `${where}: the darker, the higher`,
    );
  }
  assert.equal(heat.low, 'rgb(255, 255, 255)', 'white is the lowest');
}

// A list item of a change: the edge and both levels, with digits enough to read them apart.
function readChanges(items, changes, where) {
  assert.equal(items.length, changes.length, `${where}: a change listed for each level changed`);
  items.forEach((item, k) => {
    const { from, to, was, is } = changes[k];
    expectClaims(
      item,
      { from, to, before: (c) => f(c.value) === was, after: (c) => f(c.value) === is },
      where,
    );
    const [before, after] = item.claims.slice(-2).map((c) => c.text);
    assert.notEqual(before, after, `${where}: ${item.text} reads as a change`);
    const digits = Math.max(...[before, after].map((t) => t.replace(/^[0.]+|\./g, '').length));
    assert.ok(
      digits <= 4 || was.toPrecision(digits - 1) === is.toPrecision(digits - 1),
      `${where}: ${item.text} with the fewest digits from four that read apart`,
    );
  });
}

// A table: its caption's claims as `caption` expects, its headings `headings`, every cell's
// claims as `cells` expects, and in each row the keys each cell claims, `layout(row)`.
function readTable(table, { caption, headings, cells, layout, where }) {
  expectClaims(table.caption, caption, where);
  assert.notEqual(table.caption.text, '', `${where}: a caption`);
  assert.deepEqual(table.headings, headings, `${where}: the headings`);
  table.rows.forEach((row) => {
    row.cells.forEach((cell, k) => checkClaims(cell, cells, `${where}, ${table.headings[k]}`));
    const blank = row.cells.filter((cell) => cell.claims.length === 0).map(({ text }) => text);
    assert.ok(
      blank.every((text) => text === ''),
      `${where}: a cell that claims nothing is empty`,
    );
    const keys = row.cells.map((cell) => cell.claims.map(({ key }) => key));
    assert.deepEqual(keys, layout(row), `${where}: what each cell of a row claims`);
  });
}

// The headings and the layout of a move's table, `withValues` where it shows the rule's values:
// a test taken claims only that, a test open its numbers and, where shown, its value and the
// winner's mark; the rows are every test where the values show, the tests open otherwise.
function moveTable(move, { top, withValues }) {
  const trail = move.rule === 'trail';
  const values = withValues ? [trail ? 'Weight' : 'New'] : [];
  return {
    headings: [
      ...(trail ? ['Test', 'Pheromone', 'Run time²'] : ['Test', 'Detects faults']),
      ...values,
    ],
    layout: (row) => {
      const test = row.cells[0].claims[0].value;
      const value = (withValues ? [trail ? 'weight' : 'new'] : []).map((key) => [
        key,
        ...(top.includes(test) ? ['mark'] : []),
      ]);
      const open = trail ? [['level'], ['time'], ...value] : [['detects'], ...value];
      const taken = trail ? [[], [], ['taken']] : [['detects'], ['taken']];
      return [['test'], ...(move.taken.includes(test) ? taken : open)];
    },
    tests: [1, 2, 3, 4, 5].filter((test) => withValues || !move.taken.includes(test)),
  };
}

// A trail move's table, with four significant digits or the fewest that read so: each open test's
// weight as written, and its level as written over its run time², in single precision as the
// search computes weights, read as the search compared it with the test taken, the same where
// equal, below it where less; and a weight is written with ≈ where, and only where, they differ.
function readWeightsAsCompared(move, table, { before, cost, where }) {
  const open = table.rows.filter(({ cells }) => cells[1].claims.length > 0);
  const edges = open.map(({ edge, cells }) => [
    edge,
    { from: move.from, to: cells[0].claims[0].value },
  ]);
  edges.forEach(([edge, named]) => assert.deepEqual(edge, named, `${where}: a row's edge`));
  const written = new Map(
    open.map(({ cells: [test, level, time, weight] }) => [
      test.claims[0].value,
      [
        Number(weight.claims[0].text.replace('≈ ', '')),
        Number(level.text) / time.claims[0].value ** 2,
      ],
    ]),
  );
  const [taken, own] = [move.weights[move.to - 1], written.get(move.to)];
  for (const [test, values] of written) {
    const same = move.weights[test - 1] === taken;
    values.forEach((value, k) =>
      assert.ok(same ? value === own[k] : value < own[k], `${where}: test ${test} as compared`),
    );
  }
  const rounded = (test, digits) => [
    Number(move.weights[test - 1].toPrecision(digits)),
    Number(before[move.from - 1][test - 1].toPrecision(digits)) /
      cost[move.from - 1][test - 1] ** 2,
  ];
  const readsAsCompared = (digits) =>
    [...written.keys()].every((test) =>
      rounded(test, digits).every((value, k) =>
        move.weights[test - 1] === taken
          ? value === rounded(move.to, digits)[k]
          : value < rounded(move.to, digits)[k],
      ),
    );
  const fewest = [4, 5, 6, 7, 8].find(readsAsCompared) ?? 9;
  for (const [test, [weight]] of written) {
    assert.equal(
      weight,
      rounded(test, fewest)[0],
      `${where}: test ${test}'s weight, ${fewest} digits`,
    );
  }
  for (const { cells } of open) {
    const [level, time] = [Number(cells[1].text), cells[2].claims[0].value];
    const weight = cells[3].claims[0].text;
    const quotient = Number(f(level / time ** 2).toPrecision(fewest));
    assert.equal(
      weight.startsWith('≈ '),
      quotient !== Number(weight.replace('≈ ', '')),
      `${where}: ${weight}, with ≈ where ${level} / ${time}² reads otherwise`,
    );
  }
}

// The tests of a table's rows, from the claim of each row's first cell.
const rowTests = (table) => table.rows.map(({ cells }) => cells[0].claims[0].value);

// The tests a rule's values make the winner: the best of the tests not taken, ties too.
function winners(values, taken) {
  const open = values.map((value, t) => (taken.includes(t + 1) ? -Infinity : value));
  return open.flatMap((value, t) => (value === Math.max(...open) ? [t + 1] : []));
}

// What a move's table and its question may claim of the move's tests and numbers.
function moveCells(move, { before, suite, cost }) {
  const top = winners(move.rule === 'trail' ? move.weights : move.newFaults, move.taken);
  return {
    test: (c) => c.value === c.of.test,
    taken: byOf((of, value) => value === 'taken' && move.taken.includes(of.test)),
    level: byOf((of, value) => f(value) === before[move.from - 1][of.test - 1]),
    time: byOf((of, value) => value === cost[move.from - 1][of.test - 1]),
    weight: byOf((of, value) => f(value) === f(move.weights[of.test - 1])),
    detects: byOf((of, value) => `${value}` === `${numbersOf(suite[of.test - 1])}`),
    new: byOf((of, value) => value === move.newFaults[of.test - 1]),
    mark: byOf(
      (of, value) =>
        top.includes(of.test) && value === (move.rule === 'trail' ? 'largest' : 'most'),
    ),
    top,
  };
}

// The phrase for each rule that a move's words use, and that a choice of a question's uses.
const RULE_PHRASES = { trail: 'heaviest trail', faults: 'most faults' };
const CHOICE_PHRASES = { trail: 'heaviest trail', faults: 'most new faults' };

// The words of a move's draw: its ant, its test, the draw, q and its side of q0, the rule, and
// the test it takes; q shown on the side of q0 the search compared it on.
function drawClaims(move, { parameters, step }) {
  const side = move.q < parameters.q0 ? 'below' : 'not below';
  return {
    ant: step.ant,
    from: move.from,
    draw: move.draw,
    limit: 32767,
    q: (c) =>
      f(c.value) === f(move.q) &&
      writes(c.text, move.q) &&
      Number(c.text) < parameters.q0 === (side === 'below'),
    side,
    q0: (c) => c.value === parameters.q0 && Number(c.text) === parameters.q0,
    rule: RULE_PHRASES[move.rule],
    to: move.to,
  };
}

// Whether a formula the page writes, `claim.text`, works out as the formula `claim.value` names:
// the score of S for n tests and m faults, or a local or global update of a level `old`.
export function formulaHolds(claim) {
  const expression = claim.text
    .replaceAll('×', '*')
    .replaceAll('−', '-')
    .replaceAll('·', '*')
    .replace('(2n)', '(2 * n)')
    .replace('its score', 'score');
  const [S, n, m, old, rho, tau0, score] = [9, 5, 5, 0.3, 0.8, 1 / 60, 0.46];
  const worked = Function(
    'S',
    'n',
    'm',
    'old',
    'rho',
    'tau0',
    'score',
    `return ${expression};`,
  )(S, n, m, old, rho, tau0, score);
  const truth = {
    score: 1 - S / (n * m) - 1 / (2 * n),
    local: old * (1 - rho) + tau0 * rho,
    global: old * (1 - rho) + (1 / score) * rho,
  };
  return Math.abs(worked - truth[claim.value]) < 1e-12;
}

// Where the step stands and each ant's path so far.
function readPlace(view, { step, steps, tours, run, where }) {
  const passes = run.iterations[0].passes.length;
  expectClaims(
    view.position,
    {
      step: step.index + 1,
      steps,
      iteration: step.iteration,
      pass: step.pass,
      passes: step.pass && passes,
      ant: step.ant,
    },
    where,
  );
  view.paths.forEach((path) =>
    expectClaims(
      path,
      {
        ant: (c) => c.value === c.of.ant,
        path: byOf((of, value) => `${value}` === `${tours[of.ant - 1]}`),
      },
      where,
    ),
  );
  assert.deepEqual(view.tours, tours, `${where}: the paths the graph draws`);
  assert.equal(view.moving, step.kind === 'move' ? step.ant : 0, `${where}: the move drawn strong`);
}

// The starts: each draw, the test it names, the ant that starts there or holds it already.
function readStarts(view, { it, run, where }) {
  const again = it.startHolders.filter((holder) => holder !== null).length;
  expectClaims(
    view.words,
    {
      starts: it.starts,
      ants: it.starts.map((_, k) => k + 1),
      again: again || undefined,
      held: again ? 'taken' : undefined,
    },
    where,
  );
  const draw = (of) => of.draw - 1;
  readTable(view.table, {
    caption: { tests: run.instance.faultMatrix.length, offset: 1, held: 'already' },
    headings: ['Draw', 'Test', 'Start'],
    layout: ({ cells }) => [
      ['draw'],
      ['named'],
      it.startHolders[draw(cells[0].claims[0].of)] === null ? ['starter'] : ['held', 'holder'],
    ],
    cells: {
      draw: byOf((of, value) => value === it.startDraws[draw(of)]),
      named: byOf(
        (of, value) =>
          value === it.startPicks[draw(of)] && value === (it.startDraws[draw(of)] % 5) + 1,
      ),
      starter: byOf(
        (of, value) => value === it.startAnts[draw(of)] && it.startHolders[draw(of)] === null,
      ),
      held: byOf((of, value) => value === 'taken' && it.startHolders[draw(of)] !== null),
      holder: byOf((of, value) => value === it.startHolders[draw(of)]),
    },
    where,
  });
}

// A move: its draw against q0, the rule, the test it takes, its table, and its question.
function readMove(view, context) {
  const { it, step, run, levels, where } = context;
  const move = it.passes[step.pass - 1].moves[step.ant - 1];
  const took = move.rule === 'trail' ? [move.from, move.to] : undefined;
  const heat = { pass: step.pass, localIs: 'after', took };
  if (move.rule === 'home') {
    expectClaims(
      view.words,
      { ant: step.ant, from: move.from, to: move.to, taken: 'taken every test' },
      where,
    );
    assert.deepEqual(
      [move.to, view.table, view.question],
      [view.tours[step.ant - 1][0], null, null],
    );
    return { heat, outlined: [] };
  }
  expectClaims(view.words, drawClaims(move, { parameters: run.parameters, step }), where);
  const trail = move.rule === 'trail';
  const cells = moveCells(move, {
    before: levels.before,
    suite: run.instance.faultMatrix,
    cost: run.instance.cost,
  });
  const detected = numbersOf(move.detected);
  const { tests, ...shape } = moveTable(move, { top: cells.top, withValues: true });
  readTable(view.table, {
    caption: {
      best: trail ? 'largest' : 'most',
      tie: 'lower',
      ...(trail ? { from: move.from, read: 'before', pointAt: 'row' } : { detected }),
    },
    ...shape,
    cells,
    where,
  });
  assert.deepEqual(rowTests(view.table), tests, `${where}: the tests of the table`);
  if (trail) {
    readWeightsAsCompared(move, view.table, {
      before: levels.before,
      cost: run.instance.cost,
      where,
    });
  }
  assert.deepEqual(
    view.table.rows.filter(({ pick }) => pick).map(({ cells: c }) => c[0].claims[0].value),
    [move.to],
    `${where}: the row picked`,
  );
  assert.equal(cells.top[0], move.to, `${where}: the winner, the lower test on a tie`);
  readMoveQuestion(view.question, { ...context, move, cells });
  return { heat, outlined: trail ? [edgeKey(move.from, move.to)] : [] };
}

// The opening and the choice of a verdict, and the reasons a wrong choice lost, as each verdict
// may claim them.
const verdictClaims = (choice, answer) => ({
  verdict: choice === answer ? 'right' : 'not this time',
  chosen: choice,
  candidate: (c) => c.value === choice || c.value === answer,
});

// The keys a verdict claims: right, its opening and what the search did; not, also the choice,
// the two candidates, what is compared and the value of each, their relation, and the tie rule
// where the two are equal.
const verdictKeys = ({ chosen, winner, values, did, compared }) =>
  chosen === winner
    ? ['verdict', ...did]
    : ['verdict', 'chosen', ...did, 'noun', 'candidate', 'what', compared, 'relation'].concat(
        values[chosen - 1] === values[winner - 1] ? ['tie'] : [],
      );

// The relation a wrong choice's verdict states between its value and the winner's, of `values`
// by test or ant: the same, where they are equal, or the winner the best, `best`, of the two.
const relationOf =
  ({ values, chosen, winner, best }) =>
  (c) =>
    c.value === 'same'
      ? values[chosen - 1] === values[winner - 1]
      : c.value === best && values[chosen - 1] !== values[winner - 1];

// The question before a move: its prompt, choices and verdicts; the step as it stood before.
function readMoveQuestion(question, { move, cells, run, step, levels, range, tours, where }) {
  const { shown } = question;
  const open = [1, 2, 3, 4, 5].filter((t) => !move.taken.includes(t));
  const toursBefore = tours.map((tour, k) => (k === step.ant - 1 ? tour.slice(0, -1) : tour));
  assert.deepEqual(shown.tours, toursBefore, `${where}: the paths before the move`);
  readHeat(shown.heat, {
    levels: { before: levels.before, after: levels.before },
    moment: { pass: step.pass },
    outlined: [],
    range,
    where,
  });
  const { to, side, q0, rule, ...drawn } = drawClaims(move, { parameters: run.parameters, step });
  const trail = move.rule === 'trail';
  const [best, detected] = [trail ? 'largest' : 'most', numbersOf(move.detected)];
  const byRule = trail ? { candidates: 'not taken', best, axis: 'row' } : { detected };
  const asked =
    open.length === 1
      ? { ...drawn, left: open[0] }
      : { ...drawn, side, q0, rule, took: 'taken', taken: move.taken, ...byRule };
  expectClaims(shown.words, asked, `${where}, asked`);
  assert.equal(shown.line, open.length === 1 ? 'pass' : move.rule, `${where}: no answer lit`);
  const noun = /has taken (tests?) /.exec(shown.words.text)?.[1] ?? null;
  assert.equal(noun, open.length === 1 ? null : move.taken.length > 1 ? 'tests' : 'test', where);
  if (shown.table !== null) {
    const { tests, ...shape } = moveTable(move, { top: cells.top, withValues: false });
    readTable(shown.table, {
      caption: {
        best,
        tie: 'lower',
        ...(trail ? { from: move.from, read: 'before', pointAt: 'row' } : { detected }),
      },
      ...shape,
      cells,
      where,
    });
    assert.deepEqual(rowTests(shown.table), tests, `${where}: the tests open, their values wait`);
  }
  const choices = question.choices.map(({ value }) => value);
  assert.deepEqual(
    choices,
    open.length === 1 ? ['trail', 'faults'] : open,
    `${where}: the choices`,
  );
  const values = move.rule === 'trail' ? move.weights : move.newFaults;
  for (const { value, label } of question.choices) {
    const names = typeof value === 'number' ? { test: value } : { rule: CHOICE_PHRASES[value] };
    expectClaims(label, names, `${where}, a choice`);
    const verdict = question.verdict(value);
    assert.equal(verdict.right, value === question.answer);
    const relation = relationOf({ values, chosen: value, winner: move.to, best });
    checkClaims(
      verdict.words,
      {
        ...drawn,
        to,
        side,
        q0,
        took: 'taken',
        taken: move.taken,
        candidates: 'not taken',
        best,
        axis: 'row',
        detected,
        left: open[0],
        lastTest: 'last',
        ...cells,
        ...verdictClaims(value, question.answer),
        rule: (c) => [RULE_PHRASES[move.rule], CHOICE_PHRASES[value]].includes(c.value),
        tie: 'lower',
        relation,
        noun: 'test',
        what: trail ? 'weight' : 'count of new faults',
      },
      `${where}, the verdict on ${value}`,
    );
    const keys =
      open.length === 1
        ? ['verdict', 'q', 'side', 'q0', 'rule', 'to', 'lastTest']
        : verdictKeys({
            chosen: value,
            winner: move.to,
            values,
            did: ['ant', 'to'],
            compared: move.rule === 'trail' ? 'weight' : 'new',
          });
    claimsEach(verdict.words, keys, `${where}, the verdict on ${value}`);
    const rules = verdict.words.claims.filter(({ key }) => key === 'rule');
    if (open.length === 1 && !verdict.right) {
      assert.equal(rules[0].value, CHOICE_PHRASES[value], `${where}: the rule chosen, named`);
    }
  }
  assert.equal(question.answer, open.length === 1 ? move.rule : move.to);
}

// A local update: every level moved rho of the way back to tau0; the levels it changed listed, and
// those by less than the heat map's four digits counted; and its question.
function readLocal(view, context) {
  const { run, step, levels, where } = context;
  const changes = changesOf(levels.before, levels.after);
  const { rho } = run.parameters;
  const update = {
    when: 'after',
    pass: step.pass,
    rho,
    keepShare: (c) => writes(c.text, 1 - rho),
    tau0: near(run.tau0),
  };
  const hidden = changes.filter(({ was, is }) => levelText(was) === levelText(is)).length;
  const atTau0 = levels.before.flat().every((level) => level === f(run.tau0));
  const counts = {
    changed: changes.length || undefined,
    hidden: hidden || undefined,
    unchanged: changes.length ? undefined : atTau0 ? 'already' : 'too small',
  };
  expectClaims(view.words, { ...update, ...counts, digits: hidden ? 4 : undefined }, where);
  readChanges(view.changes, changes, where);
  readLocalQuestion(view.question, { ...context, changes, update });
  return {
    heat: { when: 'after', pass: step.pass },
    outlined: changes.map(({ from, to }) => edgeKey(from, to)),
  };
}

// A level as the heat map writes it, with four significant digits.
const levelText = (level) => String(Number(f(level).toPrecision(4)));

// The question before a local update: the new level of the edge that stood highest among those it
// changes, its choices and their verdicts; none where no level changes or all choices read alike.
function readLocalQuestion(question, { changes, update, levels, range, step, run, where }) {
  const { rho } = run.parameters;
  const edge = changes.reduce((a, b) => (b.was > a.was ? b : a), changes[0]);
  const choices =
    edge &&
    new Set([edge.is, edge.was, run.tau0, edge.was * rho + run.tau0 * (1 - rho)].map(levelText));
  if (question === null) {
    assert.ok(
      changes.length === 0 || choices.size < 2,
      `${where}: a local update that changes a level asks`,
    );
    return;
  }
  const asked = {
    ...update,
    from: edge.from,
    to: edge.to,
    old: (c) => f(c.value) === edge.was,
  };
  expectClaims(question.shown.words, asked, `${where}, asked`);
  assert.equal(question.shown.line, 'local', `${where}: the line lit`);
  const order = question.shown.words.claims.map(({ key }) => key).join(' ');
  assert.match(order, /keepShare tau0 rho/, `${where}: the update's numbers, in its order`);
  readHeat(question.shown.heat, {
    levels: { before: levels.before, after: levels.before },
    moment: { when: 'before', pass: step.pass },
    outlined: [edgeKey(edge.from, edge.to)],
    range,
    where,
  });
  const labels = question.choices.map(({ label }) => label.text);
  assert.deepEqual(
    labels,
    [...labels].sort((a, b) => Number(a) - Number(b)),
    `${where}: the choices in increasing order`,
  );
  assert.deepEqual(
    labels.map(Number),
    [...choices].map(Number).sort((a, b) => a - b),
    `${where}: the new level, the old, tau0, and rho and 1 - rho swapped, each once`,
  );
  assert.ok(choices.size > 1, `${where}: asked with choices that read apart`);
  assert.ok(
    labels.includes(question.answer) && question.answer === levelText(edge.is),
    `${where}: the answer among them`,
  );
  for (const { value, label } of question.choices) {
    expectClaims(label, { choice: (c) => Number(c.text) === c.value }, where);
    const verdict = question.verdict(value);
    const worked =
      Number(levelText(edge.was)) * Number((1 - run.parameters.rho).toFixed(15)) +
      Number(levelText(run.tau0)) * run.parameters.rho;
    const sign = levelText(worked) === levelText(edge.is) ? '=' : '≈';
    checkClaims(
      verdict.words,
      {
        ...asked,
        newLevel: (c) => f(c.value) === edge.is,
        verdict: value === question.answer ? 'right' : 'not this time',
        chosen: (c) => c.text === value,
        sign,
      },
      `${where}, the verdict on ${value}`,
    );
    const formula = ['old', 'keepShare', 'tau0', 'rho', 'sign', 'newLevel'];
    const keys = value === question.answer ? formula : ['chosen', ...formula];
    claimsEach(verdict.words, ['verdict', ...keys], `${where}, the verdict on ${value}`);
  }
}

// An iteration's end: each tour's score worked out, and the ant the rule keeps; its question.
function readEnd(view, context) {
  const { it, run, step, where } = context;
  const { keep } = run.parameters;
  const pick = keep === 'smallest' ? Math.min : Math.max;
  const kept = it.scores.indexOf(pick(...it.scores)) + 1;
  const chosen = { iteration: step.iteration, kept, best: keep, tie: 'lowest' };
  const worksOut = { formula: formulaHolds, found: 'first', fault: 1 };
  expectClaims(
    view.words,
    { ...chosen, score: (c) => f(c.value) === f(it.scores[kept - 1]) },
    where,
  );
  const worked = (tour) =>
    run.instance.faultMatrix[0].map(
      (_, x) => tour.slice(0, 5).findIndex((t) => run.instance.faultMatrix[t - 1][x]) + 1,
    );
  const cells = {
    ant: (c) => c.value === c.of.ant,
    keptRow: byOf((of, value) => value === 'kept' && of.ant === kept),
    tour: byOf((of, value) => `${value}` === `${it.tours[of.ant - 1]}`),
    positions: byOf((of, value) => `${value}` === `${worked(it.tours[of.ant - 1])}`),
    sum: byOf((of, value) => value === worked(it.tours[of.ant - 1]).reduce((a, b) => a + b)),
    score: byOf(
      (of, value) =>
        f(value) === f(it.scores[of.ant - 1]) &&
        Math.abs(value - (1 - cells.sumOf(of) / 25 - 1 / 10)) < 1e-6,
    ),
    sumOf: (of) => worked(it.tours[of.ant - 1]).reduce((a, b) => a + b),
  };
  readTable(view.table, {
    caption: worksOut,
    headings: ['Ant', 'Tour', 'Positions', 'S', 'Score'],
    layout: (row) => [
      ['ant', ...(row.pick ? ['keptRow'] : [])],
      ['tour'],
      ['positions'],
      ['sum'],
      ['score'],
    ],
    cells,
    where,
  });
  assert.deepEqual(
    rowTests(view.table),
    it.tours.map((_, k) => k + 1),
    `${where}: every ant`,
  );
  assert.deepEqual(
    view.table.rows.map(({ pick: p }) => p),
    it.tours.map((_, k) => k + 1 === kept),
    `${where}: the row picked`,
  );
  assert.equal(view.kept, kept, `${where}: the kept tour drawn strong`);
  const { question } = view;
  expectClaims(
    question.shown.words,
    {
      ...chosen,
      ...worksOut,
      kept: undefined,
      fault: undefined,
      tours: it.tours,
      ants: it.tours.map((_, k) => k + 1),
    },
    `${where}, asked`,
  );
  const suite = run.instance.faultMatrix;
  readTable(question.shown.table, {
    caption: {},
    headings: ['Test', 'Detects faults'],
    layout: () => [['test'], ['detects']],
    cells: {
      test: (c) => c.value === c.of.test,
      detects: byOf((of, value) => `${value}` === `${numbersOf(suite[of.test - 1])}`),
    },
    where,
  });
  for (const { value, label } of question.choices) {
    expectClaims(label, { choice: value }, where);
    const relation = relationOf({ values: it.scores, chosen: value, winner: kept, best: keep });
    const verdict = question.verdict(value);
    checkClaims(
      verdict.words,
      {
        ...chosen,
        ...worksOut,
        ...cells,
        ...verdictClaims(value, kept),
        relation,
        noun: 'ant',
        what: 'score',
      },
      `${where}, the verdict on ${value}`,
    );
    const keys = {
      chosen: value,
      winner: kept,
      values: it.scores,
      did: ['kept'],
      compared: 'score',
    };
    claimsEach(verdict.words, verdictKeys(keys), `${where}, the verdict`);
  }
  return { heat: { when: 'after', lastPass: 'last', endIs: 'before' }, outlined: [] };
}

// Why a global update changed no level: every edge of the kept tour at the deposit already, or
// rho of the way there too small to change one.
const unchanged = (it, before) =>
  it.reinforced.every(([a, b]) => before[a - 1][b - 1] === f(it.deposit)) ? 'already' : 'too small';

// The global update: the kept tour's edges pulled towards the deposit 1 / its score.
function readGlobal(view, { it, run, levels, where }) {
  const changes = changesOf(levels.before, levels.after);
  const score = it.scores[it.kept - 1];
  const { rho } = run.parameters;
  const shownScore = Number(score.toFixed(6));
  const sign =
    Number((1 / shownScore).toPrecision(6)) === Number(f(it.deposit).toPrecision(6)) ? '=' : '≈';
  const hidden = changes.filter(({ was, is }) => levelText(was) === levelText(is)).length;
  const words = {
    numerator: 1,
    edges: it.reinforced.length,
    kept: it.kept,
    score: (c) => f(c.value) === f(score),
    sign,
    deposit: near(it.deposit),
    keepShare: (c) => writes(c.text, 1 - rho),
    rho,
    changed: changes.length || undefined,
    hidden: hidden || undefined,
    digits: hidden ? 4 : undefined,
    unchanged: changes.length ? undefined : unchanged(it, levels.before),
  };
  expectClaims(view.words, words, where);
  readChanges(view.changes, changes, where);
  const reinforced = it.reinforced.map(([a, b]) => edgeKey(a, b));
  assert.ok(
    changes.every(
      ({ from, to, was, is }) =>
        reinforced.includes(edgeKey(from, to)) &&
        Math.abs(is - it.deposit) < Math.abs(was - it.deposit),
    ),
    `${where}: each change reinforced an edge of the kept tour`,
  );
  return {
    heat: { when: 'after', moved: changes.length ? 'reinforced' : undefined },
    outlined: changes.map(({ from, to }) => edgeKey(from, to)),
  };
}

const READERS = {
  starts: readStarts,
  move: readMove,
  local: readLocal,
  end: readEnd,
  global: readGlobal,
};

// Reads a step's view: where it stands, its own kind's words, table and question, its heat map.
export function readStep(view, context) {
  readPlace(view, context);
  const { it, step, where } = context;
  const rule = step.kind === 'move' ? it.passes[step.pass - 1].moves[step.ant - 1].rule : null;
  const line = { starts: 'starts', move: rule, local: 'local', end: 'select', global: 'global' };
  assert.equal(view.line, line[step.kind], `${where}: the line of the procedure lit`);
  const marks =
    context.step.kind === 'starts'
      ? { heat: { readIn: 'first' }, outlined: [] }
      : READERS[context.step.kind](view, context);
  if (context.step.kind === 'starts') {
    readStarts(view, context);
  }
  if (view.question !== null) {
    assert.deepEqual(view.question.shown.changes, [], `${where}: no change listed before it`);
  }
  readHeat(view.heat, {
    levels: context.levels,
    moment: marks.heat,
    outlined: marks.outlined,
    range: context.range,
    where: context.where,
  });
}

// Reads every step of the run of `trace` with readStep, against the search computed again with
// the run's parameters: the run, the step's iteration, where the step stands, the levels before
// and after it, each ant's path, the heat map's range. Returns the kinds of steps that asked.
export function readRun(trace) {
  const run = independentSearch(trace.parameters);
  const shape = { passes: run.iterations[0].passes.length, ants: run.parameters.ants };
  const steps = run.iterations.length * (1 + shape.passes * (shape.ants + 1) + 2);
  const range = heatRange(trace);
  const viewShape = shapeOf(trace);
  assert.equal(viewShape.steps, steps, 'the steps of the run');
  const asked = new Set();
  for (let index = 0; index < steps; ++index) {
    const step = stepOf(index, shape);
    const it = run.iterations[step.iteration - 1];
    const view = stepView(trace, viewShape, index);
    readStep(view, {
      run,
      it,
      step,
      steps,
      range,
      levels: levelsAt(it, step),
      tours: toursAt(it, step),
      where: `step ${index + 1}`,
    });
    if (view.question !== null) {
      asked.add(step.kind);
    }
  }
  return asked;
}
