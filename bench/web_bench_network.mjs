// The browser edition's first visit over three links (Chromium's network
// emulation, cache off): the time from navigation to the banner's first lit
// pixel, the bytes transferred before it, and the time until the tune menu
// has faded in and waits for a key. Median of LOADS visits each.
//
//   scripts/build-web && node bench/web_bench_network.mjs
//
// LUCIDAWN_WEB_SITE names another built site (an older build, to compare).
// Prints the README's rows (Markdown).
import { launchBrowser, startServer } from '../tests/web/harness.mjs';
import { FOUR_G, SLOW_3G, bytesBeforeBanner } from '../tests/web/network.mjs';

const LOADS = 5;
const LINKS = [
  { name: 'local', conditions: null },
  { name: '4G (9 Mbit/s, 170 ms)', conditions: FOUR_G },
  { name: 'slow 3G (400 kbit/s, 400 ms)', conditions: SLOW_3G },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function visit(browser, url, conditions) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setCacheEnabled(false);
  if (conditions) await page.emulateNetworkConditions(conditions);
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.lucidawnPage?.firstTextDrawMs != null, { timeout: 60000, polling: 10 });
  const banner = await page.evaluate(bytesBeforeBanner);
  // The tune menu: the program waits for its first key; its last frame is
  // the end of the fade-in.
  await page.waitForFunction(() => window.lucidawnPage.waitingForKey, { timeout: 60000, polling: 10 });
  const menuMs = await page.evaluate(() => window.lucidawnPage.draws.at(-1).at);
  await context.close();
  return { bannerMs: banner.bannerMs, bytes: banner.bytes, menuMs };
}

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const { name, conditions } of LINKS) {
    const visits = [];
    for (let i = 0; i < LOADS; i++) visits.push(await visit(browser, server.url, conditions));
    const banner = median(visits.map((v) => v.bannerMs));
    const bytes = median(visits.map((v) => v.bytes));
    const menu = median(visits.map((v) => v.menuMs));
    console.log(`| ${name} | ${banner.toFixed(0)} ms | ${(bytes / 1000).toFixed(0)} KB | ${menu.toFixed(0)} ms |`);
  }
} finally {
  await browser.close();
  server.stop();
}
