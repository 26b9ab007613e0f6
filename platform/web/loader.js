// Fetching what the page needs over a link that may be slow or gone: the
// reader's program first; each of the data files when the program
// opens it, or in the background once the first screen is up; the tune
// replayer last. What arrives is also kept in the site's offline cache, which
// the service worker (sw.js) answers from on later visits.

// The build's version and every file of the site with its size, written here
// by scripts/build-web.
const SITE = { version: 'dev', files: {} };

export const CACHE_NAME = `lucidawn-${SITE.version}`;

export class LoadError extends Error {
  constructor(path, reason) {
    super(`${path}: ${reason}`);
    this.path = path;
    this.reason = reason;
  }
}

// The size the build recorded (the file as the program reads it, whatever the
// link's compression), else what the response says.
function expectedSize(path, response) {
  if (SITE.files[path]) return SITE.files[path];
  const encoded = response.headers.get('content-encoding');
  const length = Number(response.headers.get('content-length'));
  return !encoded && length > 0 ? length : 0;
}

async function responseOf(path) {
  let response;
  try {
    response = await fetch(path);
  } catch (error) {
    throw new LoadError(path, 'the connection failed');
  }
  if (!response.ok) throw new LoadError(path, `the site answered ${response.status}`);
  return response;
}

// The whole file, with onProgress(received, total) as its bytes arrive.
export async function fetchBytes(path, onProgress = () => {}) {
  const response = await responseOf(path);
  const total = expectedSize(path, response);
  const chunks = [];
  let received = 0;
  try {
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      onProgress(received, total);
    }
  } catch (error) {
    throw new LoadError(path, 'the connection failed');
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Kept for the next visit without the network; a browser without the cache
// (or refusing it) just goes without.
export async function keepOffline(path, bytes) {
  if (typeof caches === 'undefined') return;
  try {
    const cache = await caches.open(CACHE_NAME);
    await cache.put(path, new Response(bytes, { headers: { 'Content-Type': 'application/octet-stream' } }));
  } catch (error) {
    // Private browsing or a full disk: the page works as before, online.
  }
}

// Fetched into the browser's caches without holding it here (the replayer,
// which its worklet loads by itself when a tune plays).
export async function warm(path) {
  const response = await responseOf(path);
  if (typeof caches !== 'undefined') {
    try {
      await (await caches.open(CACHE_NAME)).put(path, response.clone());
    } catch (error) {
      // As above.
    }
  }
  await response.arrayBuffer();
}

// False where there is none: an unbuilt page, or a browser (or an address
// that is not https nor this machine) without service workers.
export function registerServiceWorker() {
  if (!('serviceWorker' in navigator) || SITE.version === 'dev') return false;
  navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn('lucidawn: no offline copy:', error.message);
  });
  return true;
}

export const kilobytes = (bytes) => Math.round(bytes / 1000);
