// The web frontend's imports (platform/web/web_imports.h). Each hands its work to
// the page's script, which passes itself in as Module.page; the four that
// wait suspend the program through Asyncify until the page wakes it.
mergeInto(LibraryManager.library, {
  web_wait__deps: ['$Asyncify'],
  web_wait: function (timeoutMs, forKey) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.sleep(timeoutMs, forKey !== 0, wakeUp);
    });
  },
  web_take_key: function () {
    return Module.page.takeKey();
  },
  web_blink_enabled: function () {
    return Module.page.blinkEnabled ? 1 : 0;
  },
  web_draw: function (rgb, width, height, paletteChanged, charactersLit) {
    Module.page.draw(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height,
                     paletteChanged !== 0, charactersLit !== 0);
  },
  web_screen_text: function (text, length) {
    Module.page.screenText(UTF8ToString(text, length));
  },
  web_place: function (text, length) {
    Module.page.place(UTF8ToString(text, length));
  },
  web_notice: function (text, length) {
    Module.page.notice(UTF8ToString(text, length));
  },
  web_take_goto: function (buffer, capacity) {
    var place = Module.page.takeGoto();
    if (place === null) return 0;
    return stringToUTF8(place, buffer, capacity);
  },
  web_write_stdout: function (text, length) {
    Module.page.writeStdout(UTF8ToString(text, length));
  },
  web_fetch_file__deps: ['$Asyncify'],
  web_fetch_file: function (name, length) {
    var fileName = UTF8ToString(name, length);
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.fetchFile(fileName, wakeUp);
    });
  },
  web_exit__deps: ['$Asyncify'],
  web_exit: function (code) {
    Module.page.ended(code);
    // The program has ended: it sleeps for good, its last screen on the canvas.
    return Asyncify.handleSleep(function () {});
  },
  web_audio_open: function (rate, channels) {
    return Module.page.audioOpen(rate, channels) ? 1 : 0;
  },
  web_audio_close: function () {
    Module.page.audioClose();
  },
  web_tune_load__deps: ['$Asyncify'],
  web_tune_load: function (data, length) {
    var bytes = HEAPU8.slice(data, data + length);
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.tuneLoad(bytes.buffer).then(function (ok) {
        wakeUp(ok ? 1 : 0);
      });
    });
  },
  web_tune_start: function (bits, filterTaps, amiga, separation) {
    Module.page.tuneStart({ bits: bits, filterTaps: filterTaps, amiga: amiga !== 0, separation: separation });
  },
  web_tune_stop: function () {
    Module.page.tuneStop();
  },
  web_tune_skip: function (ms) {
    Module.page.tuneSkip(ms);
  },
});
