// The words the step views and the questions share: each ant's path so far, a move's draw and
// its side of q0, a rule, and an update's rule with its numbers, each with its claims.
import { claim, said } from './claims.js';
import { fractionText, optionText, tourText } from './format.js';

// The tests each ant has stood on by the end of the step: its tour so far.
export function toursSoFar(iteration, step) {
  const passesDone = { starts: 0, move: step.pass - 1, local: step.pass }[step.kind];
  const shown = passesDone ?? iteration.passes.length;
  return iteration.tours.map((tour, k) =>
    tour.slice(0, shown + 1 + (step.kind === 'move' && k < step.ant ? 1 : 0)),
  );
}

// Each ant's path in words: "Ant 1: 2 → 4 → 1".
export const pathsOf = (tours) =>
  tours.map((tour, k) => {
    const of = { ant: k + 1 };
    const path =
      tour.length === 0 ? said`no start yet` : said`${claim('path', tour, tourText(tour), of)}`;
    return said`Ant ${claim('ant', k + 1, String(k + 1), of)}: ${path}`;
  });

// A move's draw as a fraction of the random limit: "drew 13551: 13551 / 32767 = 0.41".
export const drawWords = (move, parameters) =>
  said`drew ${claim('draw', move.draw)}: ${claim('draw', move.draw)} / ${claim('limit', parameters.randLimit)} = ${claim('q', move.q, fractionText(move, parameters.q0))}`;

// The draw's side of q0: "below q0 = 0.5".
export const sideWords = (move, parameters) =>
  said`${claim('side', move.rule === 'trail' ? 'below' : 'not below')} q0 = ${claim('q0', parameters.q0, optionText(parameters.q0))}`;

// What a rule does, as a sentence says it.
export const ruleWords = (rule) =>
  rule === 'trail'
    ? said`it follows the ${claim('rule', 'heaviest trail')}`
    : said`it takes the test that adds the ${claim('rule', 'most faults')} it has not detected`;

// The update's rule with its numbers: "new = old × 0.2 + 0.01667 × 0.8".
export const updateWords = (parameters, target) =>
  said`new = old × ${claim('keepShare', 1 - parameters.rho, optionText(1 - parameters.rho))} + ${target} × ${claim('rho', parameters.rho, optionText(parameters.rho))}`;
