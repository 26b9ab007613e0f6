// What the browser tests and measurements share: the site served on
// 127.0.0.1 by scripts/serve-web, Debian's Chromium driven by puppeteer-core,
// and ways to read the page's state, its canvas and its sound.
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';
import { readPng } from './png.mjs';

export const TOP = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.LUCIDAWN_WEB_SITE || join(TOP, 'build-web/site');
export const HEADLESS = process.env.LUCIDAWN_HEADLESS || join(TOP, 'build/lucidawn-headless');
const CHROMIUM = process.env.LUCIDAWN_CHROMIUM || '/usr/bin/chromium';
// Real key presses with real pauses between them, as a reader types.
const KEY_PAUSE_MS = 120;

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The site on 127.0.0.1; with log, every response's path and body size is
// kept in served.
export async function startServer({ log = false } = {}) {
  const args = ['--port', '0', '--site', SITE, ...(log ? ['--log'] : [])];
  const server = spawn(join(TOP, 'scripts/serve-web'), args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const served = [];
  const url = await new Promise((found, failed) => {
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const lines = output.split('\n');
      output = lines.pop();
      for (const line of lines) {
        const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(line);
        if (address) found(address[0]);
        const response = /^served (\S+) (\d+)$/.exec(line);
        if (response) served.push({ path: response[1], bytes: Number(response[2]) });
      }
    });
    server.on('exit', (code) => failed(new Error(`serve-web ended with ${code}`)));
  });
  return { url, served, stop: () => server.kill() };
}

export function launchBrowser() {
  const asRoot = process.getuid && process.getuid() === 0;
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: asRoot ? ['--no-sandbox'] : [],
  });
}

// Put into the page before its own scripts: every node connected to the
// speakers is also connected to an analyser that the tests read.
function tapAudio() {
  const connect = AudioNode.prototype.connect;
  window.audioTaps = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      connect.call(this, analyser);
      analyser.source = this;
      window.audioTaps.push(analyser);
    }
    return connect.call(this, target, ...rest);
  };
}

// What every page must be: no console error, no request to another origin.
export function assertClean(record) {
  assert.deepEqual(record.errors, [], 'console errors');
  assert.deepEqual(record.foreign, [], 'requests to another origin');
}

// A page of the site with everything the checks need recorded: console
// errors, uncaught exceptions, and every request that leaves the origin.
// Each page is a first visit, in a browser context of its own (no cache, no
// offline copy from another test), unless context is given.
export async function openPage(browser, url, { query = '', setup = null, context = null } = {}) {
  const page = await (context ?? (await browser.createBrowserContext())).newPage();
  const record = { errors: [], foreign: [], requests: [] };
  const origin = new URL(url).origin;
  page.on('console', (message) => {
    if (message.type() === 'error') record.errors.push(message.text());
  });
  page.on('pageerror', (error) => record.errors.push(String(error)));
  page.on('request', (request) => {
    const requested = request.url();
    record.requests.push(requested);
    if (!requested.startsWith('data:') && new URL(requested).origin !== origin) {
      record.foreign.push(requested);
    }
  });
  await page.evaluateOnNewDocument(tapAudio);
  if (setup) await setup(page);
  await page.goto(url + query, { waitUntil: 'load' });
  return { page, record };
}

// Until the program waits for a key, its key queue empty and nothing drawn
// but blinking for quietMs.
export async function settle(page, { quietMs = 400, timeoutMs = 30000 } = {}) {
  await page.waitForFunction(
    (quiet) => {
      const p = window.lucidawnPage;
      if (!p || !(p.waitingForKey || p.hasEnded) || p.keys.length > 0) return false;
      const now = performance.now();
      const lastChange = p.draws.length === 0 ? 0 : p.draws[p.draws.length - 1].at;
      p.settleSince ??= now;
      if (lastChange > p.settleSince) p.settleSince = now;
      return now - p.settleSince >= quiet && now - lastChange >= quiet / 2;
    },
    { timeout: timeoutMs, polling: 50 },
    quietMs,
  );
  await page.evaluate(() => delete window.lucidawnPage.settleSince);
}

export async function pressKeys(page, keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
    await sleep(KEY_PAUSE_MS);
  }
}

// The canvas's pixels as RGB, taken while blinking characters show.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(async () => {
    const p = window.lucidawnPage;
    for (let i = 0; i < 100 && !(p.draws.length && p.draws[p.draws.length - 1].lit); i++) {
      await new Promise((done) => setTimeout(done, 20));
    }
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const rgb = new Uint8Array((data.length / 4) * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) rgb.set(data.subarray(i, i + 3), j);
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// What lucidawn-headless draws after the same keys, in the folder.
export function headlessRgb(keys, args = []) {
  const dir = mkdtempSync(join(tmpdir(), 'lucidawn-web-'));
  try {
    const png = join(dir, 'screen.png');
    execFileSync(HEADLESS, ['--keys', keys, '--png', png, '--', ...args], { cwd: join(TOP, 'issue') });
    return readPng(readFileSync(png));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Pixels that differ between two RGB pictures, and the first of them.
export function pixelDifference(a, b, width) {
  let count = 0;
  let first = null;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      count++;
      if (first === null) first = { x: (i / 3) % width, y: Math.floor(i / 3 / width) };
    }
  }
  return { count, first };
}

// Root mean square of what reaches the speakers over the next ms.
export async function audioLevel(page, ms = 1000) {
  return page.evaluate(async (ms) => {
    const buffer = new Float32Array(2048);
    let sum = 0;
    let n = 0;
    const end = performance.now() + ms;
    while (performance.now() < end) {
      for (const tap of window.audioTaps) {
        tap.getFloatTimeDomainData(buffer);
        for (const v of buffer) sum += v * v;
        n += buffer.length;
      }
      await new Promise((done) => setTimeout(done, 40));
    }
    return n === 0 ? 0 : Math.sqrt(sum / n);
  }, ms);
}
