// Reading the page's sentences for their meaning, by their claims (web/claims.js): each claim's
// text must be in the sentence, in order, and write the claim's value; the words between the
// claims must hold no number and no word whose opposite would say another thing, so that every
// such word is a claim; and each claim must be what a computation of the test's own finds, given
// to `expectClaims` as the value each key must have, or a test its claim must pass.
import assert from 'node:assert/strict';

// Words whose opposite would say another thing: each must be a claim's own, never bare words.
const MEANING = [
  ...['below', 'above', 'smallest', 'largest', 'lowest', 'highest', 'lower', 'higher'],
  ...['least', 'most', 'fewest', 'before', 'after', 'first', 'last', 'taken', 'reinforced'],
  ...['weakened', 'row', 'column', 'rose', 'fell', 'darker', 'lighter', 'heaviest', 'lightest'],
  ...['right', 'wrong', 'less', 'more', 'better', 'worse', 'same', 'other', 'ever', 'never'],
  ...['median', 'mean', 'dropped'],
];
const MEANING_WORD = new RegExp(`\\b(${MEANING.join('|')})\\b`, 'i');

// The meaning of the symbols a claim may write for a word.
const SYMBOLS = { '↑': 'rose', '↓': 'fell' };

// The numbers of a text, in order, but for the digits of a name such as q0 or tau0, and a
// thousands separator.
export const numbers = (text) =>
  [...text.replaceAll(/(\d),(\d{3})/g, '$1$2').matchAll(/(?<![\w.])-?\d+(?:\.\d+)?/g)].map(
    (match) => Number(match[0]),
  );

// Whether the text of a number, `text`, writes `value` rounded to the digits it shows, in exponent
// notation ("4.4e-9") as well.
export function writes(text, value) {
  const shown = text.replace(/^≈ /, '').replaceAll(',', '');
  const exponent = /^\d(?:\.(\d+))?e(-?\d+)$/.exec(shown);
  if (exponent !== null) {
    const unit = 10 ** (Number(exponent[2]) - (exponent[1]?.length ?? 0));
    return Math.abs(Number(shown) - value) <= 0.5 * unit * (1 + 1e-9);
  }
  const decimals = shown.includes('.') ? shown.split('.')[1].length : 0;
  const off = Math.abs(Number(shown) - value);
  return /^-?\d+(\.\d+)?$/.test(shown) && off <= 0.5 * 10 ** -decimals * (1 + 1e-9) + 1e-12;
}

// Reads a claim's text against its value: a number written rounded to the digits it shows; a
// list of numbers, its numbers in order; words, written whole, or as their symbol; beside a list
// or words, no other word of meaning and no "not". A formula is worked out by its reader.
function readClaim(claim, where) {
  const { value, text } = claim;
  assert.ok(['number', 'string', 'object'].includes(typeof value), `${where}: no flag`);
  if (typeof value === 'number') {
    assert.ok(writes(text, value) || writes(text, Math.fround(value)), `${where} writes ${value}`);
    return;
  }
  let rest = text;
  if (Array.isArray(value)) {
    assert.deepEqual(numbers(text), value.flat(), where);
    rest = text.replaceAll(/\d+/g, '');
  } else if (claim.key !== 'formula') {
    const words = SYMBOLS[text] ?? text.toLowerCase();
    const at = words.search(new RegExp(`(?<![\\w-])${value.toLowerCase()}(?![\\w-])`));
    assert.ok(at >= 0, `${where} says "${value}"`);
    rest = words.slice(0, at) + words.slice(at + value.length);
  }
  assert.doesNotMatch(rest, MEANING_WORD, `${where}: a word of meaning beside its own`);
  assert.doesNotMatch(rest, /\bnot\b/i, `${where}: "not" beside its words`);
}

// Where the text of a claim, `part`, stands in `text` from `at` on as a whole: not the end of a
// word or a number, as the 0 of q0 is, nor the start of one, as the A of A12 is; or -1.
function findClaim(text, part, at) {
  for (let found = text.indexOf(part, at); found >= 0; found = text.indexOf(part, found + 1)) {
    const starts = !/[\w.]$/.test(text.slice(0, found)) || !/^[\w.]/.test(part);
    const ends = !/^\w/.test(text.slice(found + part.length)) || !/\w$/.test(part);
    if (starts && ends) {
      return found;
    }
  }
  return -1;
}

// Reads a sentence's words against its claims, `where` naming it: each claim's text in order and
// written as its value says, and the words between them free of numbers and of words of meaning.
export function readWords(sentence, where) {
  let [at, between] = [0, ''];
  for (const claim of sentence.claims) {
    const found = findClaim(sentence.text, claim.text, at);
    assert.ok(found >= 0, `${where}: "${claim.text}" (${claim.key}) in "${sentence.text}"`);
    between += `${sentence.text.slice(at, found)} | `;
    at = found + claim.text.length;
    readClaim(claim, `${where}: ${claim.key} "${claim.text}"`);
  }
  between += sentence.text.slice(at);
  const said = `"${sentence.text}"`;
  assert.doesNotMatch(between, /(?<![\w²])\d/, `${where}: a number no claim states in ${said}`);
  assert.doesNotMatch(
    between,
    MEANING_WORD,
    `${where}: a word of meaning no claim states in ${said}`,
  );
}

// Reads a sentence and checks each of its claims: `expected[key]` is the value the claim must
// have, or a test its claim must pass; a claim whose key has no expectation fails.
export function checkClaims(sentence, expected, where) {
  readWords(sentence, where);
  for (const claim of sentence.claims) {
    assert.ok(claim.key in expected, `${where}: the claim ${claim.key} "${claim.text}" is checked`);
    const expectation = expected[claim.key];
    const said = `${where}: ${claim.key} "${claim.text}" in "${sentence.text}"`;
    if (typeof expectation === 'function') {
      assert.ok(expectation(claim), `${said} (${JSON.stringify(claim.value)})`);
    } else {
      assert.deepEqual(claim.value, expectation, said);
    }
  }
}

// As checkClaims, and the sentence claims each key whose expectation is not undefined: a
// sentence that leaves out what it must say fails too.
export function expectClaims(sentence, expected, where) {
  checkClaims(sentence, expected, where);
  claimsEach(
    sentence,
    Object.keys(expected).filter((key) => expected[key] !== undefined),
    where,
  );
}

// Checks that the sentence makes a claim of each key of `keys`.
export function claimsEach(sentence, keys, where) {
  const claimed = new Set(sentence.claims.map(({ key }) => key));
  const missing = keys.filter((key) => !claimed.has(key));
  assert.deepEqual(missing, [], `${where}: "${sentence.text}" claims all it must`);
}
