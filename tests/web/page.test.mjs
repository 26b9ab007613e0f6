// The browser edition in Debian's Chromium: the site served on 127.0.0.1, real
// key presses, the canvas compared with lucidawn-headless --png pixel for
// pixel, the tune measured where it reaches the speakers, and the page as a
// phone with touch keys and a screen reader would meet it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import {
  audioLevel, canvasRgb, headlessRgb, launchBrowser, openPage, pixelDifference, pressKeys,
  settle, sleep, startServer,
} from './harness.mjs';

const SILENCE = ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'];
const TUNE_1 = ['ArrowDown', 'Enter'];
// The browser's key names as lucidawn-headless --keys writes them.
const HEADLESS_KEY_NAMES = { ArrowDown: 'down', ArrowUp: 'up', Enter: 'enter', Escape: 'esc', PageDown: 'pgdn' };
const headlessKeys = (keys) => keys.map((key) => HEADLESS_KEY_NAMES[key] ?? key).join(' ');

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

// Nothing of what every page must be: no console error, no request elsewhere.
function assertClean(record) {
  assert.deepEqual(record.errors, [], 'console errors');
  assert.deepEqual(record.foreign, [], 'requests to another origin');
}

describe('the page draws what --png draws', () => {
  // Each step's keys follow the previous step's, in one run of the reader.
  const steps = [
    { name: 'main menu', keys: [...SILENCE, 'x'] },
    { name: 'the introduction in the article viewer', keys: ['Enter'] },
    { name: 'the article viewer two pages on', keys: ['PageDown', 'PageDown'] },
    { name: 'a gallery picture', keys: ['Escape', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter'] },
  ];
  let opened;

  before(async () => {
    opened = await openPage(browser, server.url);
    await settle(opened.page);
  });

  let typed = [];
  for (const step of steps) {
    test(step.name, async () => {
      await pressKeys(opened.page, step.keys);
      await settle(opened.page);
      typed = [...typed, ...step.keys];
      const expected = headlessRgb(headlessKeys(typed));
      const actual = await canvasRgb(opened.page);
      assert.equal(actual.length, expected.rgb.length, 'a 720x400 canvas');
      const difference = pixelDifference(actual, expected.rgb, expected.width);
      assert.equal(difference.count, 0, `pixels differ, the first at ${JSON.stringify(difference.first)}`);
    });
  }

  test('nothing went elsewhere and the console stayed clean', () => assertClean(opened.record));
});

describe('music', () => {
  // The mixing rate of "MIDAS" is the audio context's.
  const outputs = [
    { query: '?-v', rate: 44100 },
    { query: '?-v&MIDAS=-m22050%20-om', rate: 22050 },
  ];
  for (const { query, rate } of outputs) {
    test(`the chosen tune reaches the speakers and stops with the reader (${query})`, async () => {
      const { page, record } = await openPage(browser, server.url, { query });
      await settle(page);
      await pressKeys(page, TUNE_1);
      await settle(page);
      assert.ok((await audioLevel(page, 1500)) > 0.01, 'the tune is heard');
      assert.deepEqual(await page.evaluate(() => window.audioTaps.map((tap) => tap.context.sampleRate)), [rate]);
      // Quit from the main menu: the closing screen stops the tune.
      await pressKeys(page, ['x', 'Escape']);
      await page.waitForFunction(() => window.lucidawnPage.hasEnded, { timeout: 20000 });
      assert.equal(await page.evaluate(() => window.lucidawnPage.exitCode), 0);
      const states = await page.evaluate(() => window.audioTaps.map((tap) => tap.context.state));
      assert.deepEqual(states, ['closed'], 'the output is closed');
      assertClean(record);
    });
  }

  test('silence plays nothing and the reader asks for no sound', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v' });
    await settle(page);
    await pressKeys(page, SILENCE);
    await settle(page);
    assert.equal(await page.evaluate(() => window.audioTaps.length), 0);
    assertClean(record);
  });

  test('a MIDAS error from the address shows as it does natively', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v&MIDAS=-s9' });
    await settle(page);
    await pressKeys(page, TUNE_1);
    await page.waitForFunction(() => window.lucidawnPage.hasEnded, { timeout: 20000 });
    const text = await page.$eval('#screen-text', (e) => e.textContent);
    assert.equal(text.split('\n')[0], 'MIDAS Error: Illegal Sound Device');
    assertClean(record);
  });
});

describe('the page around the screen', () => {
  test('the address is the command line: -v leaves the fades out', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v' });
    await settle(page);
    await pressKeys(page, SILENCE);
    await settle(page);
    const fadeFrames = await page.evaluate(() => window.lucidawnPage.draws.filter((d) => d.palette).length);
    assert.equal(fadeFrames, 0);
    assertClean(record);
  });

  test('asking the system for less motion turns fades and blinking off', async () => {
    const setup = (page) => page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
    const { page, record } = await openPage(browser, server.url, { setup });
    await settle(page);
    await pressKeys(page, SILENCE);
    await settle(page);
    const state = await page.evaluate(() => ({
      fadeFrames: window.lucidawnPage.draws.filter((d) => d.palette).length,
      blink: window.lucidawnPage.blinkEnabled,
    }));
    assert.deepEqual(state, { fadeFrames: 0, blink: false });
    assertClean(record);
  });

  test('the browser does not act on the keys the reader takes', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v' });
    await page.evaluate(() => {
      window.keysLeftToBrowser = [];
      window.addEventListener('keydown', (e) => {
        if (!e.defaultPrevented) window.keysLeftToBrowser.push(e.key);
      });
    });
    await pressKeys(page, ['ArrowDown', 'PageDown', 'End', 'F1', 'Tab', 'Backspace', 'Escape', 'q']);
    assert.deepEqual(await page.evaluate(() => window.keysLeftToBrowser), []);
    assertClean(record);
  });

  test('a missing data file, gone on without, ends the run with the report below the last screen', async () => {
    const setup = async (page) => {
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (request.url().endsWith('/issue/ARTICLE.DAT')) request.respond({ status: 404, body: '' });
        else request.continue();
      });
    };
    const { page } = await openPage(browser, server.url, { query: '?-v', setup });
    await page.waitForSelector('#go-on:not([hidden])', { timeout: 30000 });
    await page.click('#go-on');
    await page.waitForFunction(() => window.lucidawnPage?.hasEnded, { timeout: 30000 });
    const state = await page.evaluate(() => ({
      code: window.lucidawnPage.exitCode,
      report: document.getElementById('stdout').textContent,
      screen: document.getElementById('screen-text').textContent,
    }));
    assert.equal(state.code, 2);
    assert.match(state.report, /^Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$/);
    assert.match(state.screen, /DOS\/4GW Protected Mode Run-time/, 'the banner stays');
  });

  test('embedded in another page, the screen asks for a click and then has the keyboard', async () => {
    const page = await browser.newPage();
    await page.setContent(`<p>a page that embeds the magazine</p><iframe src="${server.url}?-v" width="800" height="500"></iframe>`);
    const frame = await (await page.waitForSelector('iframe')).contentFrame();
    await frame.waitForFunction(() => window.lucidawnPage);
    await page.focus('p').catch(() => {});
    assert.equal(await frame.$eval('#focus-note', (e) => e.hidden), false, 'the note shows before the click');
    await frame.click('#screen');
    await frame.waitForFunction(() => document.getElementById('focus-note').hidden);
    await frame.waitForFunction(() => window.lucidawnPage.waitingForKey, { timeout: 20000 });
    await page.keyboard.press('ArrowDown');
    await frame.waitForFunction(() => window.lucidawnPage.keysPushed === 1);
    await page.close();
  });
});

describe('as a phone', () => {
  test('the on-screen keys open an article, and its text is in the accessibility tree', async () => {
    const setup = (page) => page.emulate(KnownDevices['iPhone 13']);
    const { page, record } = await openPage(browser, server.url, { query: '?-v', setup });
    await settle(page);
    assert.equal(await page.$eval('#touch-keys', (e) => e.hidden), false, 'the touch keys show');
    const tapKey = (key) => page.tap(`#touch-keys button[data-key="${key}"]`);
    for (const key of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
      await tapKey(key);
      await sleep(150);
    }
    await settle(page);
    await tapKey('Enter'); // past the title screen
    await settle(page);
    const menu = await page.$eval('#screen-text', (e) => e.textContent);
    await tapKey('Enter'); // the introduction
    await settle(page);
    const article = await page.$eval('#screen-text', (e) => e.textContent);
    assert.notEqual(article, menu);
    assert.match(article, /Title:\[welcome to lucidawn #1\]/);

    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const names = [];
    const walk = (node) => {
      if (node.name) names.push(node.name);
      for (const child of node.children ?? []) walk(child);
    };
    walk(snapshot);
    assert.ok(names.some((name) => name.includes('welcome to lucidawn #1')), 'the screen text is in the tree');

    const width = await page.$eval('#screen', (e) => e.getBoundingClientRect().width);
    assert.equal(width, await page.evaluate(() => document.documentElement.clientWidth), 'the screen fills the width');
    assertClean(record);
  });
});
