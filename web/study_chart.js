// Draws the kept score of each iteration over a study's seeds as an SVG chart, for both of its
// configurations: the median a line, and the middle half, from the lower to the upper quartile, a
// band around it, on the axis of the scores an ordering of the suite can have.
import { chartLayout, iterationAxis, iterationX, scoreAxis, scoreGrid, scoreY } from './chart.js';

// The configurations' colours, apart for every kind of colour vision (Okabe and Ito's palette),
// each line 3:1 or more on white, and B's dashed as well.
const STYLES = [
  { colour: '#0072b2', dashes: '' },
  { colour: '#c25400', dashes: '6 3' },
];

const number = (value) => value.toFixed(1);

// The points of a series of scores, an iteration each, in the frame, as SVG writes them.
const points = (scores, { count, axis, plot }) =>
  scores.map(
    (score, k) => `${number(iterationX(k + 1, count, plot))},${number(scoreY(score, axis, plot))}`,
  );

// A configuration's band and median line.
function configuration({ median, low, high }, frame, { colour, dashes }) {
  const band = [...points(low, frame), ...points(high, frame).reverse()].join(' ');
  return [
    `<polygon class="middle-half" points="${band}" fill="${colour}" fill-opacity="0.18"/>`,
    `<polyline class="median" points="${points(median, frame).join(' ')}" fill="none" ` +
      `stroke="${colour}" stroke-width="2"${dashes ? ` stroke-dasharray="${dashes}"` : ''}/>`,
  ];
}

// The legend, on the line above the plot: each configuration's line and name, which the figure's
// caption explains.
function legend(names, plot) {
  return names.map((name, k) => {
    const x = plot.left + 70 * k;
    const { colour, dashes } = STYLES[k];
    return (
      `<line x1="${x}" y1="10" x2="${x + 24}" y2="10" stroke="${colour}" stroke-width="2"` +
      `${dashes ? ` stroke-dasharray="${dashes}"` : ''}/>` +
      `<text x="${x + 30}" y="10" dy="0.35em" fill="#333">${name}</text>`
    );
  });
}

// The chart of the configurations named `names`, each its series, `series`, on the axis of the
// scores from `range.low` to `range.high`, `width` units wide, as the text of an SVG element
// whose text alternative is `words`.
export function studyChartSvg({ series, names, range, width, words }) {
  const layout = chartLayout(width, true);
  const axis = scoreAxis(range);
  const count = Math.max(2, ...series.map(({ median }) => median.length));
  const frame = { count, axis, plot: layout.plot };
  const ticks = [0, 1, 2, 3, 4].map((k) => range.low + ((range.high - range.low) * k) / 4);
  const lines = [
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${width} ${layout.height}" ` +
      'role="img" aria-labelledby="study-chart-title study-chart-desc" ' +
      'font-family="sans-serif" font-size="12">',
    '<title id="study-chart-title">The kept score of each iteration over the seeds</title>',
    `<desc id="study-chart-desc">${words}</desc>`,
    `<rect width="${width}" height="${layout.height}" fill="#fff"/>`,
    ...scoreGrid(ticks, axis, layout.plot),
    ...iterationAxis(count, layout),
    ...series.flatMap((one, k) => configuration(one, frame, STYLES[k])),
    ...legend(names, layout.plot),
    '</svg>',
  ];
  return `${lines.join('\n')}\n`;
}
