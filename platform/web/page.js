// The page around the reader compiled to WebAssembly: its canvas, the keys
// (keyboard and on-screen), the screen's text for screen readers, and the tune
// through WebAudio. The program's imports (library.js) call the `page` object.
// The program starts as soon as its own code is here; the issue's data files
// follow (loader.js), and a read waits only for the file it needs.
import { LoadError, fetchBytes, keepOffline, kilobytes, registerServiceWorker, warm } from './loader.js';

// In the order they are fetched once the first screen is up.
const DATA_FILES = ['ARTICLE.DAT', 'PICS.DAT', 'MUSIC_1.DAT', 'MUSIC_2.DAT'];
// The tune replayer, by far the largest: fetched last, for the browser's caches.
const REPLAYER_FILES = ['tune-worklet.js', 'vendor/chiptune3/libopenmpt.worklet.js'];
const SCREEN_WIDTH = 720;
const SCREEN_HEIGHT = 400;
// The sound kit's default mixing rate: the context made at the first key has it.
const DEFAULT_RATE_HZ = 44100;
const DRAW_LOG_LENGTH = 4096;
// How long the reader waits for the replayer to start or to read a tune
// before it goes on without the tune.
const REPLAYER_PATIENCE_MS = 20000;

// Key kinds as the program takes them (platform/web/web_imports.h).
const EXTENDED = 0x10000;
const CHARACTER = 0x20000;
const BYTE = 0x30000;
const SCAN_CODES = {
  ArrowUp: 0x48, ArrowDown: 0x50, ArrowLeft: 0x4b, ArrowRight: 0x4d,
  PageUp: 0x49, PageDown: 0x51, Home: 0x47, End: 0x4f, Insert: 0x52, Delete: 0x53,
  F1: 0x3b, F2: 0x3c, F3: 0x3d, F4: 0x3e, F5: 0x3f, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44,
};
const CONTROL_BYTES = { Enter: 13, Escape: 27, Tab: 9, Backspace: 8 };

const canvas = document.getElementById('screen');
const context2d = canvas.getContext('2d', { alpha: false });
const image = context2d.createImageData(SCREEN_WIDTH, SCREEN_HEIGHT);
const pixels = new Uint32Array(image.data.buffer);
const littleEndian = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
const screenText = document.getElementById('screen-text');
const focusNote = document.getElementById('focus-note');
const touchKeys = document.getElementById('touch-keys');
const typeBox = document.getElementById('type-box');
const stdout = document.getElementById('stdout');
const placeLine = document.getElementById('place-line');
const placeText = document.getElementById('place-text');
const placeGo = document.getElementById('place-go');
const placeClose = document.getElementById('place-close');
// The last place the reader stood at, kept for the next visit: nothing else
// is stored, and nothing is sent anywhere.
const PLACE_KEY = 'lucidawn.place';
const loadingLine = document.getElementById('loading');
const loadingText = document.getElementById('loading-text');
const retryButton = document.getElementById('retry');
const goOnButton = document.getElementById('go-on');

// The address gives the reader's command line: "index.html?-v". A part
// "MIDAS=..." is the sound kit's variable; "motion" keeps fades and blinking
// even when the system asks for less motion. A part that is no valid
// percent encoding is read as it stands, with a notice.
function readAddress(search) {
  const address = { args: [], midas: null, motion: false, undecodable: [] };
  for (const part of search.replace(/^\?/, '').split('&')) {
    if (part === '') continue;
    let text = part.replace(/\+/g, ' ');
    try {
      text = decodeURIComponent(text);
    } catch (error) {
      address.undecodable.push(part);
    }
    if (text.startsWith('MIDAS=')) address.midas = text.slice('MIDAS='.length);
    else if (text === 'motion') address.motion = true;
    else address.args.push(text);
  }
  return address;
}

// The place the fragment names ("#article/3/line/40"), or null.
function placeOfHash(hash) {
  let place = hash.replace(/^#/, '');
  try {
    place = decodeURIComponent(place);
  } catch (error) {
    // A malformed escape stays as it is: the reader names it a bad place.
  }
  return place === '' ? null : place;
}

function storedPlace() {
  try {
    return window.localStorage.getItem(PLACE_KEY);
  } catch (error) {
    return null; // storage refused (a private window, a sandbox)
  }
}

function storePlace(place) {
  try {
    window.localStorage.setItem(PLACE_KEY, place);
  } catch (error) {
    // Not kept, then: the address still names the place.
  }
}

// "article/3/line/40" as the line above the screen says it.
function placeInWords(place) {
  const parts = place.split('/');
  const words = { main: 'the main menu', articles: 'the article list', gallery: 'the gallery' };
  if (parts.length === 1) return words[parts[0]] ?? place;
  let text = `${parts[0]} ${parts[1]}`;
  if (parts.length === 4) text += `, ${parts[2]} ${parts[3]}`;
  return text;
}

// One line above the screen: a notice, or the offer to continue (the button
// says it all, so that it fits a phone's width).
function showPlaceLine(text, offer) {
  placeText.textContent = offer ? '' : text;
  placeText.hidden = offer;
  placeGo.textContent = text;
  placeGo.hidden = !offer;
  placeLine.hidden = false;
  fitScreen();
}

function hidePlaceLine() {
  placeLine.hidden = true;
  fitScreen();
}

function keyOf(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  // Shift+Tab stays the browser's: the way from the screen to the rest of the page.
  if (event.key === 'Tab' && event.shiftKey) return null;
  if (event.key in SCAN_CODES) return EXTENDED | SCAN_CODES[event.key];
  if (event.key in CONTROL_BYTES) return BYTE | CONTROL_BYTES[event.key];
  const codePoints = [...event.key];
  if (codePoints.length === 1 && codePoints[0].codePointAt(0) <= 0xffff) {
    return CHARACTER | codePoints[0].codePointAt(0);
  }
  return null;
}

// --- sound: libopenmpt in an AudioWorklet (tune-worklet.js) ------------------

const audio = {
  context: null,
  node: null, // the worklet's node, once it is ready
  ready: null, // resolves to the node, or null when the replayer cannot run
  loaded: null, // resolves a pending load with the replayer's verdict
};

function quietly(promise) {
  if (promise) promise.catch(() => {});
}

// Inside a key press or a touch: the only moment some browsers (iOS Safari)
// let sound start. A context made here is held suspended until a tune plays.
function unlockAudio() {
  if (page.hasEnded || typeof AudioContext === 'undefined') return;
  if (!audio.context) {
    try {
      audio.context = new AudioContext({ sampleRate: DEFAULT_RATE_HZ, latencyHint: 'playback' });
    } catch (error) {
      return;
    }
    if (!audio.node) quietly(audio.context.suspend());
  } else if (audio.context.state === 'suspended' && audio.node) {
    quietly(audio.context.resume());
  }
}

// Resolves to what the promise gives, or to fallback after REPLAYER_PATIENCE_MS.
function withPatience(promise, fallback, what) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      console.warn(`lucidawn: the tune replayer did not ${what} in time`);
      resolve(fallback);
    }, REPLAYER_PATIENCE_MS);
    promise.then((value) => {
      clearTimeout(timer);
      resolve(value);
    });
  });
}

function startReplayer(context, channels) {
  return context.audioWorklet.addModule('tune-worklet.js').then(() => withPatience(new Promise((resolve) => {
    const node = new AudioWorkletNode(context, 'lucidawn-tune', {
      numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
    });
    node.port.onmessage = (event) => {
      const message = event.data;
      if (message.ready && audio.context !== context) {
        // Opened again at another rate meanwhile (an Ultrasound's tune of many
        // channels): this replayer's context is closed.
        resolve(null);
      } else if (message.ready) {
        node.connect(context.destination);
        audio.node = node;
        resolve(node);
      } else if (message.failed) {
        console.warn('lucidawn: the tune replayer did not start:', message.failed);
        resolve(null);
      } else if ('loaded' in message && audio.loaded) {
        const done = audio.loaded;
        audio.loaded = null;
        done(message.loaded);
      }
    };
  }), null, 'start')).catch((error) => {
    console.warn('lucidawn: no tune replayer:', error);
    return null;
  });
}

// --- what the program calls -------------------------------------------------

const page = {
  blinkEnabled: true,
  hasEnded: false,
  exitCode: null,
  keys: [],
  keysPushed: 0,
  wake: null,
  timer: 0,
  waitingForKey: false,
  // Per frame drawn: when, whether the palette changed, whether blinking
  // characters show (for the tests and the measurements).
  draws: [],
  firstTextDrawMs: null,
  // The place the address names as the program last reported it ('' before
  // the main menu), and one the address asked for while the program runs.
  lastPlace: null,
  pendingGoto: null,
  // Set once the rest of the site has arrived and the offline copy is kept.
  offlineReady: false,
  module: null,

  sleep(timeoutMs, forKey, wakeUp) {
    if (this.keys.length > 0 || (forKey && this.pendingGoto !== null)) {
      wakeUp();
      return;
    }
    this.waitingForKey = forKey;
    this.wake = wakeUp;
    if (timeoutMs >= 0) this.timer = setTimeout(() => this.wakeProgram(), timeoutMs);
  },
  wakeProgram() {
    const wake = this.wake;
    if (!wake) return;
    this.wake = null;
    this.waitingForKey = false;
    clearTimeout(this.timer);
    wake();
  },
  pushKey(key) {
    if (this.hasEnded) return;
    this.keysPushed++;
    this.keys.push(key);
    this.wakeProgram();
  },
  takeKey() {
    return this.keys.length > 0 ? this.keys.shift() : -1;
  },

  draw(rgb, width, height, paletteChanged, charactersLit) {
    for (let i = 0, j = 0; j < pixels.length; i += 3, j++) {
      pixels[j] = littleEndian
        ? 0xff000000 | (rgb[i + 2] << 16) | (rgb[i + 1] << 8) | rgb[i]
        : (rgb[i] << 24) | (rgb[i + 1] << 16) | (rgb[i + 2] << 8) | 0xff;
    }
    context2d.putImageData(image, 0, 0);
    const now = performance.now();
    if (this.firstTextDrawMs === null && rgb.some((v) => v !== 0)) {
      this.firstTextDrawMs = now;
      firstScreenShown();
    }
    if (this.draws.length >= DRAW_LOG_LENGTH) this.draws.shift();
    this.draws.push({ at: now, palette: paletteChanged, lit: charactersLit });
  },
  screenText(text) {
    screenText.textContent = text;
  },
  // The reader moved: the address follows. Opening an article or a picture
  // is an entry of its own in the history, so that Back returns to the list;
  // every other move replaces the entry.
  place(place) {
    if (place === '') return;
    const previous = this.lastPlace;
    this.lastPlace = place;
    storePlace(place);
    const hash = `#${place}`;
    if (window.location.hash === hash) return;
    // Back to the list the entry was opened from (its history entry says
    // which): the history steps back too, rather than hold the list twice.
    if (history.state?.openedFrom === place) {
      history.back();
      return;
    }
    const opened = (p) => (/^(article|picture)\/\d+/.exec(p ?? '') ?? [null])[0];
    if (previous && opened(place) && opened(place) !== opened(previous)) {
      history.pushState({ openedFrom: opened(previous) ? null : previous }, '', hash);
    } else {
      history.replaceState(history.state, '', hash);
    }
  },
  notice(text) {
    showPlaceLine(text, false);
  },
  goTo(place) {
    if (this.hasEnded || place === null || place === this.lastPlace) return;
    this.pendingGoto = place;
    this.wakeProgram();
  },
  takeGoto() {
    const place = this.pendingGoto;
    this.pendingGoto = null;
    return place;
  },
  writeStdout(text) {
    stdout.textContent += text;
    stdout.hidden = false;
  },
  ended(code) {
    this.hasEnded = true;
    this.exitCode = code;
    document.documentElement.dataset.ended = String(code);
  },
  // The program is about to open a file of its folder: one of the issue's
  // still on its way holds it until it is here.
  fetchFile(name, wakeUp) {
    const file = DATA_FILES.find((known) => known.toLowerCase() === name.toLowerCase());
    if (!file || loads.written.has(file)) wakeUp();
    else waitForDataFile(file).then(wakeUp);
  },

  audioOpen(rateHz, channels) {
    if (typeof AudioContext === 'undefined' || typeof AudioWorkletNode === 'undefined') return false;
    this.audioClose();
    try {
      if (!audio.context || audio.context.sampleRate !== rateHz) {
        if (audio.context) quietly(audio.context.close());
        audio.context = new AudioContext({ sampleRate: rateHz, latencyHint: 'playback' });
      }
    } catch (error) {
      audio.context = null;
      return false;
    }
    audio.ready = startReplayer(audio.context, channels);
    return true;
  },
  audioClose() {
    if (audio.node) {
      audio.node.port.postMessage({ stop: true });
      audio.node.disconnect();
    }
    if (audio.context && audio.ready) {
      quietly(audio.context.close());
      audio.context = null;
    }
    audio.node = null;
    audio.ready = null;
  },
  async tuneLoad(bytes) {
    const node = audio.ready ? await audio.ready : null;
    // Without a replayer the tune cannot be heard, but the reader goes on.
    if (!node) return true;
    const verdict = new Promise((resolve) => {
      audio.loaded = resolve;
      node.port.postMessage({ load: bytes }, [bytes]);
    });
    return withPatience(verdict, true, 'read the tune');
  },
  tuneStart(shape) {
    if (!audio.node) return;
    audio.node.port.postMessage({ start: shape });
    // Refused outside a key press in some browsers: the next key resumes it.
    quietly(audio.context.resume());
  },
  tuneStop() {
    if (audio.node) audio.node.port.postMessage({ stop: true });
  },
  tuneSkip(ms) {
    if (audio.node) audio.node.port.postMessage({ skip: ms });
  },
};

// --- the page ----------------------------------------------------------------

// A phone on its side: the keys under the screen would leave it too small,
// so they stand in columns at its sides, on the black margins.
const SIDE_KEY_COLUMN_PX = 64;
// The strip's padding and the gap between its keys in that layout (page.css).
const SIDE_KEY_INSET_PX = 4;

function fitScreen() {
  // The keys' height is measured as they stand under the screen.
  document.body.classList.remove('side-keys');
  const width = document.documentElement.clientWidth;
  const keysBelow = touchKeys.hidden ? 0 : touchKeys.offsetHeight;
  // The line that offers to continue, or tells of a place that does not exist.
  const placeBar = placeLine.hidden ? 0 : placeLine.offsetHeight;
  let height = window.innerHeight - keysBelow - placeBar;
  let room = width;
  const sideKeys = !touchKeys.hidden && width > window.innerHeight
    && Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT) < 1;
  if (sideKeys) {
    height = window.innerHeight - placeBar;
    room = width - 2 * SIDE_KEY_COLUMN_PX;
  }
  const scale = Math.floor(Math.min(room / SCREEN_WIDTH, height / SCREEN_HEIGHT));
  // Whole multiples keep every pixel square and sharp; a phone's narrow
  // screen gets its whole width (on its side, its whole height) instead.
  let cssWidth = scale >= 1 ? SCREEN_WIDTH * scale : width;
  if (sideKeys && scale < 1) cssWidth = Math.min(room, (height * SCREEN_WIDTH) / SCREEN_HEIGHT);
  canvas.style.width = `${cssWidth}px`;
  canvas.style.height = `${(cssWidth * SCREEN_HEIGHT) / SCREEN_WIDTH}px`;
  document.body.classList.toggle('side-keys', sideKeys);
  // The margin less the strip's padding and a gap, so that no key reaches the screen.
  touchKeys.style.setProperty('--key-column', `${Math.floor((width - cssWidth) / 2) - 2 * SIDE_KEY_INSET_PX}px`);
}

function showFocusNote() {
  const embedded = window.self !== window.top;
  focusNote.hidden = !embedded || document.hasFocus() || page.hasEnded;
}

function listen() {
  window.addEventListener('keydown', (event) => {
    const key = keyOf(event);
    if (key === null) return;
    event.preventDefault();
    unlockAudio();
    page.pushKey(key);
  });
  for (const type of ['pointerdown', 'touchend']) {
    window.addEventListener(type, unlockAudio, { passive: true });
  }
  canvas.addEventListener('click', () => {
    window.focus();
    canvas.focus();
  });
  window.addEventListener('focus', showFocusNote);
  window.addEventListener('blur', showFocusNote);
  window.addEventListener('resize', fitScreen);
  // Back, Forward or an edited fragment: the reader goes there.
  const followAddress = () => page.goTo(placeOfHash(window.location.hash));
  window.addEventListener('popstate', followAddress);
  window.addEventListener('hashchange', followAddress);
  placeGo.addEventListener('click', () => {
    hidePlaceLine();
    page.goTo(placeGo.dataset.place);
    canvas.focus();
  });
  placeClose.addEventListener('click', () => {
    hidePlaceLine();
    canvas.focus();
  });

  const touch = window.matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  touchKeys.hidden = !touch;
  touchKeys.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (!button) return;
    unlockAudio();
    if (button.id === 'type-key') {
      typeBox.focus();
      return;
    }
    const key = button.dataset.key;
    page.pushKey(key in SCAN_CODES ? EXTENDED | SCAN_CODES[key] : BYTE | CONTROL_BYTES[key]);
  });
  // Phone keyboards often send no key codes: the letters arrive as input.
  typeBox.addEventListener('input', () => {
    for (const character of typeBox.value) {
      if (character.codePointAt(0) <= 0xffff) page.pushKey(CHARACTER | character.codePointAt(0));
    }
    typeBox.value = '';
  });
  fitScreen();
  showFocusNote();
}

// --- loading ----------------------------------------------------------------

const loads = {
  data: new Map(), // a data file's name: the promise of its bytes
  written: new Set(), // data files in the program's folder
  restTried: false, // the background loading has been through every file
  progress: new Map(), // a data file's name: [received, total]
  waitingFor: null, // the data file the program waits for
  retry: null, // resolves the offer on the loading line with the reader's choice
};

function showLoading(text) {
  loadingText.textContent = text;
  retryButton.hidden = goOnButton.hidden = true;
  loadingLine.hidden = false;
}

function hideLoading() {
  loadingLine.hidden = true;
}

// Says what failed and waits for the reader: 'retry', or 'without' when
// going on without the file is offered.
function offerRetry(text, canGoOn) {
  loadingText.textContent = text;
  retryButton.hidden = false;
  goOnButton.hidden = !canGoOn;
  loadingLine.hidden = false;
  return new Promise((choose) => {
    loads.retry = choose;
  });
}

function answerOffer(choice) {
  const choose = loads.retry;
  loads.retry = null;
  if (choose) choose(choice);
}

function loadingProgress(what, received, total) {
  return total > 0 ? `loading ${what}… ${kilobytes(received)} of ${kilobytes(total)} KB` : `loading ${what}…`;
}

function loadDataFile(name) {
  let bytes = loads.data.get(name);
  if (!bytes) {
    bytes = fetchBytes(`issue/${name}`, (received, total) => {
      loads.progress.set(name, [received, total]);
      if (loads.waitingFor === name) showLoading(loadingProgress(name, received, total));
    }).then((data) => {
      page.module.FS.writeFile(`/issue/${name}`, data);
      loads.written.add(name);
      keepOffline(`issue/${name}`, data);
      keepSiteOffline();
      return data;
    });
    // A load that failed starts again when the file is next wanted.
    bytes.catch(() => loads.data.delete(name));
    loads.data.set(name, bytes);
  }
  return bytes;
}

async function waitForDataFile(name) {
  loads.waitingFor = name;
  for (;;) {
    const [received, total] = loads.progress.get(name) ?? [0, 0];
    showLoading(loadingProgress(name, received, total));
    try {
      await loadDataFile(name);
      break;
    } catch (error) {
      if (!(error instanceof LoadError)) throw error;
      loads.progress.delete(name);
      // Without it the reader reports the missing file as DOS would.
      if ((await offerRetry(`could not load ${name}: ${error.reason}.`, true)) === 'without') break;
    }
  }
  loads.waitingFor = null;
  hideLoading();
}

// Once the first screen is up, the rest follows one file at a time, so that
// whatever the program needs next has the whole link.
async function loadTheRest() {
  for (const name of DATA_FILES) await loadDataFile(name).catch(() => {});
  for (const path of REPLAYER_FILES) await warm(path).catch(() => {});
  loads.restTried = true;
  keepSiteOffline();
}

// Once the site has arrived (a data file that failed counts when its retry
// works; the replayer, if it failed, is kept when a tune loads it), the
// service worker keeps it for visits without the network.
async function keepSiteOffline() {
  if (page.offlineReady || !loads.restTried || loads.written.size < DATA_FILES.length) return;
  if (!registerServiceWorker()) return;
  // The worker takes the page over once its copy is complete and the older
  // builds' copies are gone.
  const workers = navigator.serviceWorker;
  if (!workers.controller) await new Promise((taken) => workers.addEventListener('controllerchange', taken, { once: true }));
  page.offlineReady = true;
}

function firstScreenShown() {
  if (!loads.waitingFor) hideLoading();
  loadTheRest();
}

// The program's code, with its progress on the loading line; a failure is
// offered again until it works.
async function loadProgram(attempt) {
  showLoading('loading lucidawn…');
  let createLucidawn;
  try {
    // A module that failed to load stays failed under its address: a retry
    // asks under another.
    ({ default: createLucidawn } = await import(attempt === 0 ? './lucidawn.js' : `./lucidawn.js?retry=${attempt}`));
  } catch (error) {
    throw new LoadError('lucidawn.js', 'the connection failed');
  }
  const wasmBinary = await fetchBytes('lucidawn.wasm', (received, total) => {
    showLoading(loadingProgress('lucidawn', received, total));
  });
  return { createLucidawn, wasmBinary };
}

function noteUndecodable(parts) {
  if (parts.length === 0) return;
  page.writeStdout(`The address holds ${parts.map((part) => `"${part}"`).join(', ')}, which is not `
    + 'valid percent encoding: read as written.\n');
}

async function start() {
  const address = readAddress(window.location.search);
  const lessMotion = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
  if (lessMotion && !address.motion) {
    page.blinkEnabled = false;
    // Only the first argument counts, as "-v" on the DOS command line.
    if (address.args[0] !== '-v') address.args.unshift('-v');
  }
  const place = placeOfHash(window.location.hash);
  if (place !== null) {
    address.args.push(`--goto=${place}`);
  } else {
    const last = storedPlace();
    if (last && last !== 'main') {
      placeGo.dataset.place = last;
      showPlaceLine(`Continue at ${placeInWords(last)}`, true);
    }
  }
  listen();
  retryButton.addEventListener('click', () => answerOffer('retry'));
  goOnButton.addEventListener('click', () => answerOffer('without'));
  noteUndecodable(address.undecodable);
  window.lucidawnPage = page;
  let program = null;
  for (let attempt = 0; !program; attempt++) {
    try {
      program = await loadProgram(attempt);
    } catch (error) {
      if (!(error instanceof LoadError)) throw error;
      await offerRetry(`could not load ${error.path}: ${error.reason}.`, false);
    }
  }
  await program.createLucidawn({
    page,
    arguments: address.args,
    wasmBinary: program.wasmBinary,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [(module) => {
      if (address.midas !== null) module.ENV.MIDAS = address.midas;
      page.module = module;
      // The issue's files arrive as the program needs them (fetchFile).
      module.FS.mkdir('/issue');
      module.FS.chdir('/issue');
    }],
  });
}

start();
