// Measures how long the web page takes to grade an entry of the learner's turn: the answer put in
// and submitted, as Enter submits it, with the rendering and the layout it causes, for each entry
// of an iteration of the program's run in headless Chromium. The answers are those the page shows
// when asked, in a first pass; the second pass, timed, enters each. Prints the median and the 95th
// percentile as a section of bench/results.md with the date, the machine and the command; one
// frame at 60 Hz is 16.7 ms. It fails, printing nothing, unless every entry was graded right at
// the first try, as the tally says, and the page raised no error. Needs the page's development
// tools (npm ci) and Debian's chromium.
//   node bench/page_turn.js [page, default build/web/antorder.html] [iteration, default 2] \
//     >>bench/results.md
import { benchPage } from './page_bench.js';

const [page = 'build/web/antorder.html', iteration = '2'] = process.argv.slice(2);

// In the page: the answer of each entry, as "Show the answer" gives it.
function shownAnswers() {
  const answers = [];
  while (document.getElementById('turn-progress').textContent.startsWith('Entry')) {
    document.getElementById('turn-show').click();
    answers.push(
      /^The answer is (.*?):/.exec(document.getElementById('turn-feedback').textContent)[1],
    );
  }
  return answers;
}

// In the page: the milliseconds each of `answers` takes to be graded, entered in turn, with the
// style and layout it causes; the tally at the end, and the errors the page raised.
function timeEntries(answers) {
  const errors = [];
  window.addEventListener('error', (event) => errors.push(event.message));
  const times = answers.map((answer) => {
    const start = performance.now();
    const entry = document.getElementById('turn-entry');
    if (entry.tagName === 'INPUT') {
      entry.value = answer;
      document.getElementById('turn').requestSubmit();
    } else {
      [...document.querySelectorAll('#turn-answer button')]
        .find((b) => b.textContent === answer)
        .click();
    }
    void document.body.getBoundingClientRect().height;
    return performance.now() - start;
  });
  return { times, tally: document.getElementById('turn-tally').textContent, errors };
}

const quantile = (values, share) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
};

const command = `node bench/page_turn.js ${page} ${iteration}`;
await benchPage(command, page, async (browser, pageFile) => {
  const address = `file://${pageFile}#mode=turn&iteration=${iteration}&entry=1`;
  await browser.open(address);
  const answers = await browser.evaluate(shownAnswers);
  await browser.open(address);
  const { times, tally, errors } = await browser.evaluate(timeEntries, answers);
  const all = `Right at the first try: ${answers.length} of ${answers.length} entries`;
  if (errors.length > 0 || !tally.startsWith(all)) {
    throw new Error(
      `after ${answers.length} entries the tally reads "${tally}", errors: ${errors}`,
    );
  }
  return {
    what: `each of the ${answers.length} entries of iteration ${iteration} of the program's run entered and graded, with the style and layout it causes.`,
    table: [
      '| time to grade an entry | ms |',
      '|---|---|',
      `| median | ${quantile(times, 0.5).toFixed(1)} |`,
      `| 95th percentile | ${quantile(times, 0.95).toFixed(1)} |`,
    ],
  };
});
