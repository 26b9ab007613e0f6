// The browser edition in Debian's Chromium: the site served on 127.0.0.1, real
// key presses, the canvas compared with lucidawn-headless --png pixel for
// pixel, the tune measured where it reaches the speakers, and the page as a
// phone with touch keys and a screen reader would meet it.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { KnownDevices } from 'puppeteer-core';
import {
  assertClean, audioLevel, canvasRgb, headlessRgb, launchBrowser, openPage, pixelDifference, pressKeys,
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

test('a picture arrives at the pace of --baud in the address; a key shows the rest', async () => {
  const { page, record } = await openPage(browser, server.url, { query: '?-v&--baud=2400' });
  await settle(page);
  const keys = [...SILENCE, 'x', 'ArrowDown', 'ArrowDown', 'Enter', 'Enter'];
  await pressKeys(page, keys);
  // The first picture takes over ten seconds at 2400 baud: a second in, only
  // its beginning is on the screen.
  await sleep(1000);
  const whole = headlessRgb(headlessKeys(keys), ['-v']);
  const early = await canvasRgb(page);
  assert.ok(pixelDifference(early, whole.rgb, whole.width).count > 10000, 'the picture is still arriving');
  // A key that no view acts on: the rest at once, then the viewer as without the pace.
  await pressKeys(page, ['x']);
  await settle(page);
  const difference = pixelDifference(await canvasRgb(page), whole.rgb, whole.width);
  assert.equal(difference.count, 0, `pixels differ, the first at ${JSON.stringify(difference.first)}`);
  assertClean(record);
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

  // Both sides as the speakers take them, in one render quantum: whether they
  // are equal, and whether every sample is one of an 8-bit card's levels.
  async function sides(page) {
    return page.evaluate(async () => {
      const tap = window.audioTaps[0];
      const context = tap.context;
      const speakers = context.createGain();
      speakers.channelCount = 2;
      speakers.channelCountMode = 'explicit';
      speakers.channelInterpretation = 'speakers';
      const split = context.createChannelSplitter(2);
      const left = context.createAnalyser();
      const right = context.createAnalyser();
      tap.source.connect(speakers);
      speakers.connect(split);
      split.connect(left, 0);
      split.connect(right, 1);
      await new Promise((done) => setTimeout(done, 300));
      const l = new Float32Array(2048);
      const r = new Float32Array(2048);
      left.getFloatTimeDomainData(l);
      right.getFloatTimeDomainData(r);
      const eightBit = (x) => Math.abs(x * 128 - Math.round(x * 128)) < 1e-6;
      return {
        equal: l.every((v, i) => v === r[i]),
        sounding: l.some((v) => v !== 0),
        eightBit: l.every(eightBit) && r.every(eightBit),
        rate: context.sampleRate,
      };
    });
  }

  const cards = [
    { query: '?-v', rate: 44100, mono: false, eightBit: false },
    { query: '?-v&MIDAS=-s4', rate: 22050, mono: true, eightBit: true },
    { query: '?-v&MIDAS=-s1%20-o8', rate: 44100, mono: false, eightBit: true },
    { query: '?-v&MIDAS=-om&--stereo-separation=0', rate: 44100, mono: true, eightBit: false },
  ];
  for (const { query, rate, mono, eightBit } of cards) {
    test(`the card's shape reaches the speakers (${query})`, async () => {
      const { page, record } = await openPage(browser, server.url, { query });
      await settle(page);
      await pressKeys(page, TUNE_1);
      await settle(page);
      assert.ok((await audioLevel(page, 1000)) > 0.01, 'the tune is heard');
      const measured = await sides(page);
      assert.ok(measured.sounding, 'sound in the quantum measured');
      assert.equal(measured.rate, rate);
      assert.equal(measured.equal, mono, 'left equals right');
      assert.equal(measured.eightBit, eightBit, 'every sample one of 256 levels');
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

  test('a bad replay option in the address ends the run with its message and 64', async () => {
    const { page } = await openPage(browser, server.url, { query: '?-v&--baud=20' });
    await page.waitForFunction(() => window.lucidawnPage?.hasEnded, { timeout: 30000 });
    const state = await page.evaluate(() => ({
      code: window.lucidawnPage.exitCode,
      report: document.getElementById('stdout').textContent,
    }));
    assert.equal(state.code, 64);
    assert.equal(state.report, 'lucidawn: --baud takes a line rate from 300 to 115200\n');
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

describe('places in the address', () => {
  const placeOf = (page) => page.evaluate(() => window.location.hash);

  test('#picture/3 shows what --png shows at that place', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v&--tune=silence#picture/3/row/20' });
    await settle(page);
    const expected = headlessRgb('', ['--tune', 'silence', '--goto', 'picture/3/row/20', '-v']);
    const difference = pixelDifference(await canvasRgb(page), expected.rgb, expected.width);
    assert.equal(difference.count, 0, `pixels differ, the first at ${JSON.stringify(difference.first)}`);
    assert.equal(await placeOf(page), '#picture/3/row/20');
    assertClean(record);
  });

  test('the fragment follows the reader, and Back from an article returns to the list', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v' });
    await settle(page);
    await pressKeys(page, [...SILENCE, 'Enter']);
    await settle(page);
    assert.equal(await placeOf(page), '#main');
    await pressKeys(page, ['ArrowDown', 'Enter', 'ArrowDown']);
    await settle(page);
    assert.equal(await placeOf(page), '#articles');
    const historyLength = await page.evaluate(() => history.length);
    await pressKeys(page, ['Enter', 'PageDown', 'ArrowDown']);
    await settle(page);
    assert.equal(await placeOf(page), '#article/3/line/14');
    // The article is one entry in the history, however far it is read.
    assert.equal(await page.evaluate(() => history.length), historyLength + 1);
    const list = await page.$eval('#screen-text', (e) => e.textContent);
    await page.goBack();
    await settle(page);
    assert.equal(await placeOf(page), '#articles');
    assert.match(await page.$eval('#screen-text', (e) => e.textContent), /Article Title/);
    await page.goForward();
    await settle(page);
    assert.equal(await placeOf(page), '#article/3/line/14');
    assert.ok(list.length > 0);
    // Esc is Back too: reading another article leaves one entry for it.
    await pressKeys(page, ['Escape', 'ArrowDown', 'Enter']);
    await settle(page);
    assert.equal(await placeOf(page), '#article/4');
    assert.equal(await page.evaluate(() => history.length), historyLength + 1);
    await page.goBack();
    await settle(page);
    assert.equal(await placeOf(page), '#articles');
    assertClean(record);
  });

  test('a fragment that is not a place is a usage error, as on the command line', async () => {
    const { page } = await openPage(browser, server.url, { query: '?-v#article/three' });
    await page.waitForFunction(() => window.lucidawnPage?.hasEnded, { timeout: 30000 });
    const state = await page.evaluate(() => ({
      code: window.lucidawnPage.exitCode,
      report: document.getElementById('stdout').textContent,
    }));
    assert.equal(state.code, 64);
    assert.match(state.report, /--goto: no such place: article\/three/);
  });

  test('a place that does not exist goes to the nearest and says so above the screen', async () => {
    const { page, record } = await openPage(browser, server.url, { query: '?-v&--tune=silence#article/19' });
    await settle(page);
    const line = await page.$eval('#place-line', (e) => ({ hidden: e.hidden, text: e.textContent }));
    assert.equal(line.hidden, false);
    assert.match(line.text, /no article 19 in this issue/);
    assert.match(await placeOf(page), /^#article\/\d+$/);
    assertClean(record);
  });

  test('opened again, the page offers to continue at the last place', async () => {
    const context = await browser.createBrowserContext();
    try {
      const first = await openPage(browser, server.url, { query: '?-v&--tune=silence#picture/2', context });
      await settle(first.page);
      await pressKeys(first.page, ['ArrowDown']);
      await settle(first.page);
      const last = await placeOf(first.page);
      await first.page.close();
      const again = await openPage(browser, server.url, { query: '?-v', context });
      await settle(again.page);
      const offer = await again.page.$eval('#place-line', (e) => ({ hidden: e.hidden, text: e.textContent }));
      assert.equal(offer.hidden, false);
      assert.match(offer.text, /Continue at picture 2/);
      assert.deepEqual(await again.page.evaluate(() => Object.keys(localStorage)), ['lucidawn.place']);
      await again.page.click('#place-go');
      // The tune menu is the reader's; then the way goes on to the place.
      await pressKeys(again.page, SILENCE);
      await settle(again.page);
      assert.equal(await placeOf(again.page), last);
      assertClean(again.record);
    } finally {
      await context.close();
    }
  });
});
