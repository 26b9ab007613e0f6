// The browser edition's figures, in Debian's headless Chromium against the
// site served on 127.0.0.1: page weight of a first visit, time from loading
// the page to the banner's first frame, fade timing measured in the page, and
// CPU while idle at the main menu.
//
//   scripts/build-web && node bench/web_bench.mjs
//
// Prints the README's rows (Markdown).
import { launchBrowser, openPage, pressKeys, settle, sleep, startServer } from '../tests/web/harness.mjs';

const LOADS = 5;
const SILENCE = ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];
const TUNE_1 = ['ArrowDown', 'Enter'];
const FADE_STEPS = 63;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Bytes the server sent (bodies, gzip-compressed where the browser accepts it)
// for every file but the issue's data files, on a first visit through to the
// main menu with the keys given.
async function pageWeight(browser, server, keys) {
  // A first visit each time: no cache and no offline copy from the last one.
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setCacheEnabled(false);
  const from = server.served.length;
  await page.goto(server.url + '?-v');
  await settle(page);
  await pressKeys(page, [...keys, 'x']);
  await settle(page);
  await sleep(500);
  await page.close();
  const files = server.served.slice(from).filter((r) => !/^\/issue\//.test(r.path));
  return files.reduce((sum, r) => sum + r.bytes, 0);
}

async function loadToBanner(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    // A first visit each time: no cache and no offline copy from the last one.
    const page = await (await browser.createBrowserContext()).newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.lucidawnPage?.firstTextDrawMs != null, { timeout: 30000 });
    times.push(await page.evaluate(() => window.lucidawnPage.firstTextDrawMs));
    await page.close();
  }
  return times;
}

// The tune menu's closing fade_out(20): the first 63 palette frames after the
// choice, as the page drew them (the title's fade-in follows at once).
async function fadeTiming(browser, url) {
  const { page } = await openPage(browser, url);
  await settle(page);
  const before = await page.evaluate(() => window.lucidawnPage.draws.length);
  await pressKeys(page, SILENCE);
  await settle(page);
  const draws = await page.evaluate((from) => window.lucidawnPage.draws.slice(from), before);
  await page.close();
  const fade = draws.filter((d) => d.palette).slice(0, FADE_STEPS);
  if (fade.length < FADE_STEPS) return null;
  const gaps = fade.slice(1).map((d, i) => d.at - fade[i].at);
  return { span: fade[fade.length - 1].at - fade[0].at, worst: Math.max(...gaps) };
}

// The median of three windows: a single one may catch a collection.
async function idleCpu(browser, url, keys) {
  const rounds = [];
  for (let i = 0; i < 3; i++) rounds.push(await idleCpuOnce(browser, url, keys));
  return median(rounds);
}

async function idleCpuOnce(browser, url, keys, seconds = 10) {
  // A first visit each time: no cache and no offline copy from the last one.
  const page = await (await browser.createBrowserContext()).newPage();
  const client = await page.createCDPSession();
  await client.send('Performance.enable');
  await page.goto(url + '?-v');
  await settle(page);
  await pressKeys(page, [...keys, 'x']);
  await settle(page);
  const metric = async () => (await client.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const start = await metric();
  await sleep(seconds * 1000);
  const busy = (await metric()) - start;
  await page.close();
  return (100 * busy) / seconds;
}

const server = await startServer({ log: true });
const browser = await launchBrowser();
try {
  const kb = (bytes) => `${(bytes / 1000).toFixed(0)} KB`;
  const withTune = await pageWeight(browser, server, TUNE_1);
  const silent = await pageWeight(browser, server, SILENCE);
  console.log(`| Browser edition: page weight of a first visit to the main menu (bytes transferred, gzip, without the issue's data files) | ${kb(withTune)} with tune 1; ${kb(silent)} with silence (libopenmpt's worklet, 671 KB, is fetched in the background either way, after the first screen) | \`node bench/web_bench.mjs\` |`);
  const banner = await loadToBanner(browser, server.url);
  console.log(`| Browser edition: page load to the banner's first frame (headless Chromium, median of ${LOADS}) | ${median(banner).toFixed(0)} ms (${Math.min(...banner).toFixed(0)}-${Math.max(...banner).toFixed(0)} ms) | same |`);
  const fade = await fadeTiming(browser, server.url);
  console.log(`| Browser edition: \`fade_out(20)\` measured in the page, first to last of its 63 frames | ${fade ? `${fade.span.toFixed(1)} ms for ${(FADE_STEPS - 1) * 20}; longest step ${fade.worst.toFixed(1)} ms` : 'not found'} | same |`);
  const idleSilence = await idleCpu(browser, server.url, SILENCE);
  const idleTune = await idleCpu(browser, server.url, TUNE_1);
  console.log(`| Browser edition: CPU of the page's main thread while idle at the main menu | ${idleSilence.toFixed(2)} % (silence); ${idleTune.toFixed(2)} % (tune 1 playing; the mixing runs on the audio thread) | same |`);
} finally {
  await browser.close();
  server.stop();
}
