// Reading the page's sentences for their meaning, by their claims (web/claims.js): each claim's
// text must be in the sentence, in order, and write the claim's value; the words between the
// claims must hold no number and no word whose opposite would say another thing, so that every
// such word is a claim; and each claim must be what a computation of the test's own finds, given
// to `expectClaims` as the value each key must have, or a test its value must pass.
import assert from 'node:assert/strict';

// Words whose opposite would say another thing: each must be a claim, never bare words.
const MEANING = [
  'below',
  'above',
  'smallest',
  'largest',
  'lowest',
  'highest',
  'lower',
  'higher',
  'least',
  'most',
  'fewest',
  'before',
  'after',
  'first',
  'last',
  'taken',
  'reinforced',
  'weakened',
  'row',
  'column',
  'rose',
  'fell',
  'darker',
  'lighter',
  'heaviest',
  'lightest',
  'right',
  'wrong',
  'less',
  'more',
  'better',
  'worse',
  'same',
  'other',
];
const MEANING_WORD = new RegExp(`\\b(${MEANING.join('|')})\\b`, 'i');

// The numbers of a text, in order, but for the digits of a name such as q0 or tau0, and a
// thousands separator.
export const numbers = (text) =>
  [
    ...text.replaceAll(/(\d),(\d{3})/g, '$1$2').matchAll(/(?<![\w.])-?\d+(?:\.\d+)?(?:e-?\d+)?/g),
  ].map((match) => Number(match[0]));

// Whether the text of a number, `text`, writes `value` rounded to the digits it shows.
export function writes(text, value) {
  const shown = text.replace(/^≈ /, '').replaceAll(',', '');
  const decimals = shown.includes('.') ? shown.split('.')[1].length : 0;
  return (
    /^-?\d+(\.\d+)?$/.test(shown) &&
    Math.abs(Number(shown) - value) <= 0.5 * 10 ** -decimals * (1 + 1e-9) + 1e-12
  );
}

// Where the text of a claim, `part`, stands in `text` from `at` on as a whole: not the end of a
// word or a number, as the 0 of q0 is; or -1.
function findClaim(text, part, at) {
  for (let found = text.indexOf(part, at); found >= 0; found = text.indexOf(part, found + 1)) {
    if (!/[\w.]$/.test(text.slice(0, found)) || !/^[\w.]/.test(part)) {
      return found;
    }
  }
  return -1;
}

// Reads a sentence's words against its claims, `where` naming it: each claim's text in order, and
// the words between them free of numbers and of words of meaning.
export function readWords(sentence, where) {
  let [at, between] = [0, ''];
  for (const claim of sentence.claims) {
    const found = findClaim(sentence.text, claim.text, at);
    assert.ok(
      found >= 0,
      `${where}: "${claim.text}" (${claim.key}) in order in "${sentence.text}"`,
    );
    between += `${sentence.text.slice(at, found)} | `;
    at = found + claim.text.length;
    if (typeof claim.value === 'number') {
      const written =
        writes(claim.text, claim.value) || writes(claim.text, Math.fround(claim.value));
      assert.ok(written, `${where}: ${claim.key} "${claim.text}" writes ${claim.value}`);
    } else if (Array.isArray(claim.value)) {
      assert.deepEqual(
        numbers(claim.text),
        claim.value.flat(),
        `${where}: ${claim.key} "${claim.text}"`,
      );
    }
  }
  between += sentence.text.slice(at);
  assert.doesNotMatch(
    between,
    /(?<![\w²])\d/,
    `${where}: a number no claim states in "${sentence.text}"`,
  );
  assert.doesNotMatch(
    between,
    MEANING_WORD,
    `${where}: a word of meaning no claim states in "${sentence.text}"`,
  );
}

// Reads a sentence and checks each of its claims: `expected[key]` is the value the claim must
// have, or a test its claim must pass; a claim whose key has no expectation fails.
export function expectClaims(sentence, expected, where) {
  readWords(sentence, where);
  for (const claim of sentence.claims) {
    assert.ok(claim.key in expected, `${where}: the claim ${claim.key} "${claim.text}" is checked`);
    const expectation = expected[claim.key];
    if (typeof expectation === 'function') {
      assert.ok(
        expectation(claim),
        `${where}: ${claim.key} "${claim.text}" (${JSON.stringify(claim.value)}) in "${sentence.text}"`,
      );
    } else {
      assert.deepEqual(
        claim.value,
        expectation,
        `${where}: ${claim.key} "${claim.text}" in "${sentence.text}"`,
      );
    }
  }
}

// A claim's value exactly as single precision holds `value`.
export const isFloat = (value) => (claim) => Math.fround(claim.value) === Math.fround(value);
