// The steps a reader moves through, one action of the search each, and where each key goes. Each
// iteration's steps, in order: the starts; in each pass, each ant's move, then the local update;
// the iteration's end, where the scores select the kept ant; and the global update.

// The shape of a trace's run: its iterations, passes and ants, the steps of an iteration and of
// the whole run. A trace of another shape is refused, saying what it lacks.
export function shapeOf(trace) {
  const all = trace.iterations ?? [];
  const passes = all[0]?.passes?.length ?? 0;
  const ants = all[0]?.passes?.[0]?.moves?.length ?? 0;
  const even = all.every(
    (iteration) =>
      iteration.passes?.length === passes &&
      iteration.passes.every((pass) => pass.moves?.length === ants),
  );
  if (ants === 0 || !even) {
    throw new Error('the trace has no iterations of passes of moves of one shape');
  }
  const perIteration = 1 + passes * (ants + 1) + 2;
  return { iterations: all.length, passes, ants, perIteration, steps: all.length * perIteration };
}

// The step numbered `index` from 0 over the whole run: its iteration, its number within the
// iteration from 1, its kind, and for a move or a local update its pass, for a move its ant.
export function stepAt(shape, index) {
  const iteration = Math.floor(index / shape.perIteration) + 1;
  const within = (index % shape.perIteration) + 1;
  const step = { index, iteration, within };
  if (within === 1) {
    return { ...step, kind: 'starts' };
  }
  if (within >= shape.perIteration - 1) {
    return { ...step, kind: within === shape.perIteration ? 'global' : 'end' };
  }
  const pass = Math.floor((within - 2) / (shape.ants + 1)) + 1;
  const ant = ((within - 2) % (shape.ants + 1)) + 1;
  return ant > shape.ants ? { ...step, kind: 'local', pass } : { ...step, kind: 'move', pass, ant };
}

// The index of the step numbered `within` from 1 in the iteration, and of an iteration's end.
export const indexOf = (shape, iteration, within) =>
  (iteration - 1) * shape.perIteration + within - 1;
export const endIndexOf = (shape, iteration) => indexOf(shape, iteration, shape.perIteration - 1);

// The step a navigation key goes to from the step `index`: one back or on, the first or the
// last, or the start of the iteration before or after, which may lie past either end of the run
// (the state keeps a step within it). Undefined for any other key.
export function keyTarget(shape, index, key) {
  const { iteration } = stepAt(shape, index);
  const targets = {
    ArrowLeft: index - 1,
    ArrowRight: index + 1,
    Home: 0,
    End: shape.steps - 1,
    PageUp: indexOf(shape, iteration - 1, 1),
    PageDown: indexOf(shape, iteration + 1, 1),
  };
  return Object.hasOwn(targets, key) ? targets[key] : undefined;
}
