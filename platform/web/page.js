// The page around the reader compiled to WebAssembly: its canvas, the keys
// (keyboard and on-screen), the screen's text for screen readers, and the tune
// through WebAudio. The program's imports (library.js) call the `page` object.
import createLucidawn from './lucidawn.js';

const DATA_FILES = ['ARTICLE.DAT', 'PICS.DAT', 'MUSIC_1.DAT', 'MUSIC_2.DAT'];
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

// The address gives the reader's command line: "index.html?-v". A part
// "MIDAS=..." is the sound kit's variable; "motion" keeps fades and blinking
// even when the system asks for less motion.
function readAddress(search) {
  const address = { args: [], midas: null, motion: false };
  for (const part of search.replace(/^\?/, '').split('&')) {
    if (part === '') continue;
    const text = decodeURIComponent(part.replace(/\+/g, ' '));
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
    if (this.firstTextDrawMs === null && rgb.some((v) => v !== 0)) this.firstTextDrawMs = now;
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
  ended(code, text) {
    this.hasEnded = true;
    this.exitCode = code;
    if (text !== '') {
      stdout.textContent = text;
      stdout.hidden = false;
    }
    document.documentElement.dataset.ended = String(code);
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

function fitScreen() {
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight - (touchKeys.hidden ? 0 : touchKeys.offsetHeight) -
    (placeLine.hidden ? 0 : placeLine.offsetHeight);
  const scale = Math.floor(Math.min(width / SCREEN_WIDTH, height / SCREEN_HEIGHT));
  // Whole multiples keep every pixel square and sharp; a phone's narrow
  // screen gets its whole width instead.
  const cssWidth = scale >= 1 ? SCREEN_WIDTH * scale : width;
  canvas.style.width = `${cssWidth}px`;
  canvas.style.height = `${(cssWidth * SCREEN_HEIGHT) / SCREEN_WIDTH}px`;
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

async function fetchDataFile(name) {
  try {
    const response = await fetch(`issue/${name}`);
    return response.ok ? [name, new Uint8Array(await response.arrayBuffer())] : null;
  } catch (error) {
    return null;
  }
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
  const files = (await Promise.all(DATA_FILES.map(fetchDataFile))).filter((file) => file);
  window.lucidawnPage = page;
  await createLucidawn({
    page,
    arguments: address.args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [(module) => {
      if (address.midas !== null) module.ENV.MIDAS = address.midas;
      // A missing file is left missing: the reader reports it as DOS would.
      module.FS.mkdir('/issue');
      for (const [name, bytes] of files) module.FS.writeFile(`/issue/${name}`, bytes);
      module.FS.chdir('/issue');
    }],
  });
}

start();
