// The links the page is tried over (Chromium's network emulation, bytes a
// second and the round trip in ms) and what the page took in before its
// first screen, for the loading tests and the network benchmark.

// 400 kbit/s each way and 400 ms round trips: a weak phone connection.
export const SLOW_3G = { download: 50_000, upload: 50_000, latency: 400 };
// 9 Mbit/s down, 1.5 Mbit/s up, 170 ms round trips.
export const FOUR_G = { download: 1_125_000, upload: 187_500, latency: 170 };

// Run in the page once the banner is drawn: when it was (ms from the start
// of navigation), the bytes transferred for what had arrived by then (the
// page and every resource, headers included) and their paths.
export function bytesBeforeBanner() {
  const bannerMs = window.lucidawnPage.firstTextDrawMs;
  const [navigation] = performance.getEntriesByType('navigation');
  const before = performance.getEntriesByType('resource').filter((entry) => entry.startTime < bannerMs);
  const site = new URL('.', window.location.href).href;
  return {
    bannerMs,
    bytes: before.reduce((sum, entry) => sum + entry.transferSize, navigation.transferSize),
    paths: before.map((entry) => entry.name.replace(site, '')),
  };
}
