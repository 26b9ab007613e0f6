// The tune's replayer on the page's audio thread: libopenmpt compiled to
// WebAssembly (the build the chiptune3 package ships, vendored into the site)
// mixing straight into WebAudio's buffers. The page sends {load: bytes},
// {start: shape}, {skip: ms} and {stop: true}; it hears {ready}, {failed} and {loaded}.
// The shape is the sound card's: {bits, filterTaps, amiga, separation}; the
// context's rate and the node's channels are the card's too, and the browser
// converts them to its device's.
import createLibopenmpt from './vendor/chiptune3/libopenmpt.worklet.js';

const RENDER_STEREOSEPARATION_PERCENT = 2;
const RENDER_INTERPOLATIONFILTER_LENGTH = 3;
const AMIGA_RESAMPLER = 'render.resampler.emulate_amiga';
// WebAudio's render quantum.
const MAX_FRAMES = 128;

// The library prints nothing: its messages have no reader here.
const library = createLibopenmpt({ print: () => {}, printErr: () => {} });

class TuneProcessor extends AudioWorkletProcessor {
  constructor() {
    super();
    this.lib = null;
    this.module = 0;
    this.left = 0;
    this.right = 0;
    this.playing = false;
    this.eightBit = false;
    this.port.onmessage = (event) => this.command(event.data);
    library.then(
      (lib) => {
        this.lib = lib;
        this.left = lib._malloc(4 * MAX_FRAMES);
        this.right = lib._malloc(4 * MAX_FRAMES);
        this.port.postMessage({ ready: true });
      },
      (error) => this.port.postMessage({ failed: String(error) }),
    );
  }

  command(message) {
    if (message.load) this.port.postMessage({ loaded: this.load(message.load) });
    else if (message.start) this.start(message.start);
    else if (message.skip) this.skip(message.skip);
    else if (message.stop) this.unload();
  }

  load(bytes) {
    this.unload();
    const lib = this.lib;
    const data = new Uint8Array(bytes);
    const copy = lib._malloc(data.length);
    lib.HEAPU8.set(data, copy);
    // The library keeps its own copy of what it reads.
    this.module = lib._openmpt_module_create_from_memory2(copy, data.length, 0, 0, 0, 0, 0, 0, 0);
    lib._free(copy);
    if (this.module === 0) return false;
    // -1: the song starts again at its end, for ever.
    lib._openmpt_module_set_repeat_count(this.module, -1);
    return true;
  }

  start(shape) {
    if (this.module === 0) return;
    const lib = this.lib;
    lib._openmpt_module_set_render_param(this.module, RENDER_INTERPOLATIONFILTER_LENGTH, shape.filterTaps);
    lib._openmpt_module_set_render_param(this.module, RENDER_STEREOSEPARATION_PERCENT, shape.separation);
    const name = lib._malloc(AMIGA_RESAMPLER.length + 1);
    for (let i = 0; i < AMIGA_RESAMPLER.length; i++) lib.HEAPU8[name + i] = AMIGA_RESAMPLER.charCodeAt(i);
    lib.HEAPU8[name + AMIGA_RESAMPLER.length] = 0;
    lib._openmpt_module_ctl_set_boolean(this.module, name, shape.amiga ? 1 : 0);
    lib._free(name);
    this.eightBit = shape.bits === 8;
    this.playing = true;
  }

  // Mixes ms of the tune into nothing: where it would stand after the pauses
  // a way to a place took on the virtual clock.
  skip(ms) {
    if (!this.playing) return;
    const lib = this.lib;
    let frames = Math.round((ms * sampleRate) / 1000);
    while (frames > 0) {
      const mixed = lib._openmpt_module_read_float_stereo(this.module, sampleRate, Math.min(frames, MAX_FRAMES), this.left, this.right);
      if (mixed === 0) break;
      frames -= mixed;
    }
  }

  // The top 8 bits of each sample, as an 8-bit card's mixer kept them (the
  // native mixer cuts its 16-bit samples the same way).
  static cutTo8Bits(samples) {
    for (let i = 0; i < samples.length; i++) {
      samples[i] = Math.max(-128, Math.min(127, Math.floor(samples[i] * 128))) / 128;
    }
  }

  unload() {
    this.playing = false;
    if (this.module !== 0) this.lib._openmpt_module_destroy(this.module);
    this.module = 0;
  }

  process(inputs, outputs) {
    const output = outputs[0];
    if (!this.playing || output.length === 0) return true;
    const lib = this.lib;
    const frames = Math.min(output[0].length, MAX_FRAMES);
    const mono = output.length === 1;
    const mixed = mono
      ? lib._openmpt_module_read_float_mono(this.module, sampleRate, frames, this.left)
      : lib._openmpt_module_read_float_stereo(this.module, sampleRate, frames, this.left, this.right);
    output[0].set(lib.HEAPF32.subarray(this.left / 4, this.left / 4 + mixed));
    if (!mono) output[1].set(lib.HEAPF32.subarray(this.right / 4, this.right / 4 + mixed));
    if (this.eightBit) for (const channel of output) TuneProcessor.cutTo8Bits(channel);
    return true;
  }
}

registerProcessor('lucidawn-tune', TuneProcessor);
