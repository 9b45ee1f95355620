// The page's sentences and what each claims. The view writes every number, and every word whose
// opposite would say another thing (below or above, the largest or the smallest, before or after),
// as a claim in its place: what it states, its value, and how the sentence writes it. The page
// shows a sentence's text; node's tests check each claim against a computation of their own, and
// each sentence's words against its claims, so that no word says more than its claims.

// A claim that `key` is `value`, written `text`, of the subject `of` where the sentence speaks of
// several (a test, an ant, an edge).
export const claim = (key, value, text = String(value), of = undefined) => ({
  key,
  value,
  text,
  ...(of === undefined ? {} : { of }),
});

// A claim is an object with a key; a sentence, an object with claims.
const isClaim = (part) => typeof part === 'object' && part !== null && 'key' in part;
const isSentence = (part) => typeof part === 'object' && part !== null && 'claims' in part;

// A sentence of words and claims, written as a template:
//   said`Ant ${claim('ant', 1)} takes test ${claim('to', 3)}.`
// its text, and its claims in the order the text writes them. A sentence within it lends its
// claims; any other part is words that claim nothing.
export function said(strings, ...parts) {
  const claims = [];
  const text = strings.reduce((joined, words, k) => {
    const part = parts[k - 1];
    if (isClaim(part)) {
      claims.push(part);
    } else if (isSentence(part)) {
      claims.push(...part.claims);
    }
    return joined + (isClaim(part) || isSentence(part) ? part.text : String(part)) + words;
  });
  return { text, claims };
}

// Sentences written one after the other, `separator` between each two.
export function joined(sentences, separator = ' ') {
  return {
    text: sentences.map(({ text }) => text).join(separator),
    claims: sentences.flatMap(({ claims }) => claims),
  };
}
