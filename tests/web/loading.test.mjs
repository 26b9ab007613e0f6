// The page on its way in: over a slow phone link (the loading line, what
// comes before the banner, files that fail or come late), its address read
// whatever it holds, the offline copy, the manifest, and a phone held either
// way. Times are the benchmark's (bench/web_bench_network.mjs); these tests
// check what makes them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import {
  HEADLESS, assertClean, audioLevel, canvasRgb, headlessRgb, launchBrowser, openPage, pixelDifference, pressKeys,
  settle, sleep, startServer,
} from './harness.mjs';
import { SLOW_3G, bytesBeforeBanner } from './network.mjs';

const TUNE_1 = ['ArrowDown', 'Enter'];
const TUNE_MENU = /silence/i;

let server;
let browser;

before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

async function screenText(page) {
  return page.$eval('#screen-text', (e) => e.textContent);
}

async function assertCanvasIs(page, keys, args = []) {
  const expected = headlessRgb(keys, args);
  const difference = pixelDifference(await canvasRgb(page), expected.rgb, expected.width);
  assert.equal(difference.count, 0, `pixels differ, the first at ${JSON.stringify(difference.first)}`);
}

// Holds every request for the named file until released; the rest go on.
async function holdRequests(page, suffix, answer = null) {
  const held = [];
  const gate = { open: false, answer };
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    if (!request.url().endsWith(suffix) || gate.open) request.continue();
    else if (gate.answer) request.respond(gate.answer);
    else held.push(request);
  });
  return {
    release() {
      gate.open = true;
      for (const request of held.splice(0)) request.continue();
    },
  };
}

// What the loading line said, in order, from the moment the page's own
// text was parsed.
function watchLoadingLine() {
  window.loadingSeen = [];
  document.addEventListener('readystatechange', () => {
    if (document.readyState !== 'interactive') return;
    const line = document.getElementById('loading');
    const text = document.getElementById('loading-text');
    const note = () => window.loadingSeen.push(line.hidden ? '' : text.textContent);
    note();
    new MutationObserver(note).observe(line, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}

describe('over a slow 3G link', () => {
  test('a loading line, the banner before any data file, at most 100 KB before it, the tune menu as --png', async (t) => {
    const setup = async (page) => {
      await page.setCacheEnabled(false);
      await page.emulateNetworkConditions(SLOW_3G);
      await page.evaluateOnNewDocument(watchLoadingLine);
    };
    const { page, record } = await openPage(browser, server.url, { setup });
    await page.waitForFunction(() => window.lucidawnPage?.firstTextDrawMs != null, { timeout: 30000 });
    const before = await page.evaluate(bytesBeforeBanner);
    t.diagnostic(`banner at ${before.bannerMs.toFixed(0)} ms, ${before.bytes} bytes before it`);
    assert.ok(before.bytes <= 100_000, `${before.bytes} bytes before the banner`);
    assert.deepEqual(before.paths.filter((path) => path.startsWith('issue/')), [], 'no data file before the banner');
    const seen = await page.evaluate(() => window.loadingSeen);
    assert.equal(seen[0], 'loading lucidawn…', 'the line is there as soon as the page is');
    assert.ok(seen.some((text) => /^loading lucidawn… \d+ of \d+ KB$/.test(text)), `progress shown: ${seen}`);
    assert.equal(await page.$eval('#loading', (e) => e.getAttribute('role')), 'status', 'read out by screen readers');

    await settle(page);
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true, 'gone with the first screen');
    assert.match(await screenText(page), TUNE_MENU);
    await assertCanvasIs(page, '');
    assertClean(record);
  });

  test('a data file that answers 404 is named with a retry, which works once the file is back', async () => {
    let gate;
    const setup = async (page) => {
      gate = await holdRequests(page, '/issue/ARTICLE.DAT', { status: 404, body: '' });
    };
    const { page } = await openPage(browser, server.url, { query: '?-v', setup });
    await page.waitForSelector('#retry:not([hidden])', { timeout: 30000 });
    assert.equal(await page.$eval('#loading-text', (e) => e.textContent),
      'could not load ARTICLE.DAT: the site answered 404.');
    assert.equal(await page.evaluate(() => window.lucidawnPage.hasEnded), false, 'the reader waits');
    gate.release();
    await page.click('#retry');
    await settle(page);
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
    assert.match(await screenText(page), TUNE_MENU);
    await assertCanvasIs(page, '', ['-v']);
  });

  test('the program that fails to load is named with a retry', async () => {
    let gate;
    const setup = async (page) => {
      gate = await holdRequests(page, '/lucidawn.wasm', { status: 503, body: '' });
    };
    const { page } = await openPage(browser, server.url, { query: '?-v', setup });
    await page.waitForSelector('#retry:not([hidden])', { timeout: 30000 });
    assert.equal(await page.$eval('#loading-text', (e) => e.textContent),
      'could not load lucidawn.wasm: the site answered 503.');
    assert.equal(await page.$eval('#go-on', (e) => e.hidden), true, 'nothing to go on without');
    gate.release();
    await page.click('#retry');
    await settle(page);
    assert.match(await screenText(page), TUNE_MENU);
  });

  test('a tune chosen before its file has arrived starts as soon as it has', async () => {
    let gate;
    const setup = async (page) => {
      gate = await holdRequests(page, '/issue/MUSIC_1.DAT');
    };
    const { page } = await openPage(browser, server.url, { query: '?-v', setup });
    await settle(page);
    await pressKeys(page, TUNE_1);
    await page.waitForFunction(
      () => document.getElementById('loading-text').textContent.startsWith('loading MUSIC_1.DAT'),
      { timeout: 10000 },
    );
    assert.ok((await audioLevel(page, 500)) < 0.001, 'nothing plays yet');
    gate.release();
    await settle(page);
    assert.ok((await audioLevel(page, 1500)) > 0.01, 'the tune is heard');
    assert.equal(await page.$eval('#loading', (e) => e.hidden), true);
  });
});

describe('the address', () => {
  // Each is read as written (with a notice) and the magazine starts.
  const undecodable = [
    { query: '?%', parts: ['%'] },
    { query: '?-v&100%', parts: ['100%'] },
    { query: '?%C3%28', parts: ['%C3%28'] },
    { query: '?%E0%A4%A', parts: ['%E0%A4%A'] },
  ];
  for (const { query, parts } of undecodable) {
    test(`${query}: read as written, with a notice, and the magazine starts`, async () => {
      const { page, record } = await openPage(browser, server.url, { query });
      await settle(page);
      assert.match(await screenText(page), TUNE_MENU);
      const notice = await page.$eval('#stdout', (e) => e.textContent);
      for (const part of parts) assert.ok(notice.includes(`"${part}"`), notice);
      assertClean(record);
    });
  }

  test('-v before an undecodable part still leaves the fades out', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v&100%' });
    await settle(page);
    await pressKeys(page, ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']);
    await settle(page);
    assert.equal(await page.evaluate(() => window.lucidawnPage.draws.filter((d) => d.palette).length), 0);
    assertClean(record);
  });

  // The terminal edition's own text, under the screen.
  const terminal = join(dirname(HEADLESS), 'lucidawn');
  for (const option of ['--help', '--version']) {
    test(`?${option} shows what lucidawn ${option} prints, and the magazine starts`, async () => {
      const expected = execFileSync(terminal, [option], { encoding: 'utf8' });
      const { page, record } = await openPage(browser, server.url, { query: `?${option}` });
      await settle(page);
      assert.equal(await page.$eval('#stdout', (e) => e.textContent), expected);
      assert.equal(await page.$eval('#stdout', (e) => e.hidden), false);
      assert.match(await screenText(page), TUNE_MENU);
      assertClean(record);
    });
  }
});

describe('offline and installed', () => {
  test("after one visit the page loads, plays a tune and opens an article with the site gone; an older build's copy is gone", async () => {
    const own = await startServer();
    try {
      const context = await browser.createBrowserContext();
      // An earlier build's copy, which this build's worker replaces.
      const setup = (page) => page.evaluateOnNewDocument(() => caches.open('lucidawn-0123456789abcdef'));
      const first = await openPage(browser, own.url, { query: '?-v', context, setup });
      await first.page.waitForFunction(() => window.lucidawnPage.offlineReady, { timeout: 60000 });
      // One cache, named after this build's version as the worker has it.
      const caches = await first.page.evaluate(async () => {
        const worker = await (await fetch('sw.js')).text();
        return { names: await caches.keys(), version: /"version":"([0-9a-f]+)"/.exec(worker)?.[1] };
      });
      assert.deepEqual(caches.names, [`lucidawn-${caches.version}`]);
      await first.page.close();
      own.stop();
      const { page, record } = await openPage(browser, own.url, { query: '?-v', context });
      await settle(page);
      assert.match(await screenText(page), TUNE_MENU);
      await pressKeys(page, TUNE_1);
      await settle(page);
      assert.ok((await audioLevel(page, 1500)) > 0.01, 'the tune and its replayer come from the copy');
      await pressKeys(page, ['x']);
      await settle(page);
      await pressKeys(page, ['Enter']);
      await settle(page);
      assert.match(await screenText(page), /Title:\[welcome to lucidawn #1\]/);
      assertClean(record);
    } finally {
      own.stop();
    }
  });

  test('the manifest is valid, names the start page, and its icons are there at their sizes', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v' });
    await settle(page);
    const client = await page.createCDPSession();
    const manifest = await client.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the browser finds no fault in it');
    const parsed = JSON.parse(manifest.data);
    assert.equal(new URL(parsed.start_url, manifest.url).pathname, '/index.html');
    assert.ok(parsed.icons.some((icon) => parseInt(icon.sizes, 10) >= 192), 'an icon a phone can install with');
    for (const icon of parsed.icons) {
      const size = await page.evaluate(async (src) => {
        const bitmap = await createImageBitmap(await (await fetch(src)).blob());
        return `${bitmap.width}x${bitmap.height}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    assertClean(record);
  });
});

describe('a phone held either way', () => {
  // The keys all on the screen, none over the magazine's screen, which is
  // whole in the window.
  async function layout(page) {
    return page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect();
      const screen = box(document.getElementById('screen'));
      const keys = [...document.querySelectorAll('#touch-keys button')].map((button) => ({ key: button.textContent, ...box(button).toJSON() }));
      return { screen: screen.toJSON(), keys, width: window.innerWidth, height: window.innerHeight };
    });
  }
  const inside = (a, width, height) => a.left >= 0 && a.top >= 0 && a.right <= width + 0.5 && a.bottom <= height + 0.5;
  const overlap = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

  for (const device of ['iPhone 13', 'iPhone 13 landscape', 'iPhone SE landscape', 'Pixel 5 landscape']) {
    test(`${device}: every key in reach, none over the screen, and they work`, async () => {
      const setup = (page) => page.emulate(KnownDevices[device]);
      const { page, record } = await openPage(browser, server.url, { query: '?-v', setup });
      await settle(page);
      const { screen, keys, width, height } = await layout(page);
      assert.equal(keys.length, 12);
      assert.ok(inside(screen, width, height), `the screen ${JSON.stringify(screen)} in ${width}x${height}`);
      for (const key of keys) {
        assert.ok(inside(key, width, height), `${key.key} in reach: ${JSON.stringify(key)}`);
        assert.ok(!overlap(key, screen), `${key.key} off the screen`);
        assert.ok(key.width >= 40 && key.height >= 40, `${key.key} big enough to tap`);
      }
      for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
        await page.tap(`#touch-keys button[data-key="${key}"]`);
        await sleep(150);
      }
      await settle(page);
      assert.doesNotMatch(await screenText(page), TUNE_MENU, 'the keys chose silence');
      assertClean(record);
    });
  }
});
