// The statistics by which the page compares two configurations of the search over many seeds, as
// the field's guide to assessing randomized algorithms asks: the Mann-Whitney U test and the
// Vargha-Delaney A12 on scores, Fisher's exact test on a yes/no outcome, and the quartiles of a
// sample. A sample is a Map from each distinct value to how many times it occurs, for the scores
// of a study take few values however many runs it holds. The distributions are @stdlib's.
import normalCdf from '@stdlib/stats-base-dists-normal-cdf/lib/main.js';
import hypergeometricPmf from '@stdlib/stats-base-dists-hypergeometric-pmf/lib/main.js';

// How many values a sample holds.
export const sizeOf = (sample) => [...sample.values()].reduce((sum, count) => sum + count, 0);

// The sample's distinct values with their counts, from the smallest value.
export const sorted = (sample) => [...sample.entries()].sort(([a], [b]) => a - b);

// The Mann-Whitney U test of samples `a` and `b`, two-sided, by the normal approximation with the
// tie correction and the continuity correction: U of `a`, the sum of its values' ranks (a tie
// ranked as the mean of the ranks it spans) less the least that sum can be, and the p-value.
export function mannWhitney(a, b) {
  const [n1, n2] = [sizeOf(a), sizeOf(b)];
  const n = n1 + n2;
  let [below, rankSum, ties] = [0, 0, 0];
  for (const [value] of sorted(new Map([...a, ...b]))) {
    const [inA, tied] = [a.get(value) ?? 0, (a.get(value) ?? 0) + (b.get(value) ?? 0)];
    rankSum += inA * (below + (tied + 1) / 2);
    ties += tied ** 3 - tied;
    below += tied;
  }
  const u = rankSum - (n1 * (n1 + 1)) / 2;
  const spread = Math.sqrt(((n1 * n2) / 12) * (n + 1 - ties / (n * (n - 1))));
  // The farther of the two U's from the middle, less a half for the continuity; with every
  // value tied there is no spread, and nothing tells the samples apart.
  const z = (Math.max(u, n1 * n2 - u) - (n1 * n2) / 2 - 0.5) / spread;
  return { u, p: spread === 0 ? 1 : Math.min(1, 2 * normalCdf(-z, 0, 1)) };
}

// The Vargha-Delaney A12 of `a` over `b`, by its definition: of all the pairs of a value of `a`
// and a value of `b`, the share in which `a`'s is the larger, a tie counting half; with the shares
// larger and tied it is made of.
export function varghaDelaney(a, b) {
  let [larger, tied] = [0, 0];
  for (const [x, inA] of a) {
    for (const [y, inB] of b) {
      larger += x > y ? inA * inB : 0;
      tied += x === y ? inA * inB : 0;
    }
  }
  const pairs = sizeOf(a) * sizeOf(b);
  return { a12: (larger + tied / 2) / pairs, larger: larger / pairs, tied: tied / pairs };
}

// Vargha and Delaney's thresholds of an effect: an A12 at least as far from a half as each, on
// either side, is a large, medium or small one; nearer than the last, a negligible one.
const MAGNITUDES = [
  [0.71, 'large'],
  [0.64, 'medium'],
  [0.56, 'small'],
];
export const magnitudeOf = (a12) =>
  MAGNITUDES.find(([threshold]) => Math.max(a12, 1 - a12) >= threshold)?.[1] ?? 'negligible';

// Fisher's exact test, two-sided, of `yesA` of `runsA` against `yesB` of `runsB`: the probability,
// with the four margins fixed, of every table no more likely than the one seen, which a relative
// tolerance keeps when its probability differs only by rounding.
export function fisherExact(yesA, runsA, yesB, runsB) {
  const [total, yes] = [runsA + runsB, yesA + yesB];
  const pmf = (k) => hypergeometricPmf(k, total, runsA, yes);
  const seen = pmf(yesA) * (1 + 1e-7);
  let p = 0;
  for (let k = Math.max(0, yes - runsB); k <= Math.min(yes, runsA); ++k) {
    const likelihood = pmf(k);
    p += likelihood <= seen ? likelihood : 0;
  }
  return Math.min(1, p);
}

// The quantile `q` of a sample as a share from 0 to 1, between its two nearest values as NumPy's
// and R's default does: at the position q (n - 1) of the values in order, from 0.
export function quantile(sample, q) {
  const values = sorted(sample);
  const at = q * (sizeOf(sample) - 1);
  const valueAt = (position) => {
    let seen = 0;
    return values.find(([, count]) => (seen += count) > position)[0];
  };
  const [low, high] = [valueAt(Math.floor(at)), valueAt(Math.ceil(at))];
  return low + (at - Math.floor(at)) * (high - low);
}
