// Measures how long the web page's Many seeds panel takes to run its own study, 2 × 1,000 seeds of
// 100 iterations, from a click on its Run to the results drawn and painted, in headless Chromium,
// five times on the page opened afresh. Prints the median and the slowest as a section of
// bench/results.md with the date, the machine and the command; the budget is 2 s. It fails,
// printing nothing, unless each time both configurations say they ran their 1,000 runs and the
// chart is drawn, and the page raised no error. Needs the page's development tools (npm ci) and
// Debian's chromium.
//   node bench/page_study.js [page, default build/web/antorder.html] >>bench/results.md
import { benchPage } from './page_bench.js';

const [page = 'build/web/antorder.html'] = process.argv.slice(2);

// In the page: Run clicked, and once the results are painted, the milliseconds since, what each
// configuration says it ran, whether the chart is drawn, and the errors the page raised.
function timeStudy() {
  const errors = [];
  window.addEventListener('error', (event) => errors.push(event.message));
  return new Promise((resolve) => {
    const results = document.getElementById('study-results');
    const start = performance.now();
    new MutationObserver((_, observer) => {
      if (!results.hidden && document.querySelector('#study-chart svg')) {
        observer.disconnect();
        requestAnimationFrame(() =>
          requestAnimationFrame(() =>
            resolve({
              time: performance.now() - start,
              said: [...document.querySelectorAll('#study-configs li')].map((li) => li.textContent),
              errors,
            }),
          ),
        );
      }
    }).observe(document.getElementById('many-seeds'), {
      attributes: true,
      childList: true,
      subtree: true,
    });
    document.getElementById('study-run').click();
  });
}

await benchPage(`node bench/page_study.js ${page}`, page, async (browser, pageFile) => {
  const times = [];
  for (let k = 0; k < 5; ++k) {
    await browser.open(`file://${pageFile}`);
    const { time, said, errors } = await browser.evaluate(timeStudy);
    if (
      errors.length > 0 ||
      said.length !== 2 ||
      !said.every((words) => / of 1,000 runs /.test(words))
    ) {
      throw new Error(`the study says ${JSON.stringify(said)}, errors: ${errors}`);
    }
    times.push(time);
  }
  times.sort((a, b) => a - b);
  return {
    what: 'the panel’s own study, 2 × 1,000 seeds of 100 iterations, from Run to its results painted, five times.',
    table: [
      '| time from Run to the results | ms |',
      '|---|---|',
      `| median | ${times[2].toFixed(0)} |`,
      `| slowest | ${times[4].toFixed(0)} |`,
    ],
  };
});
