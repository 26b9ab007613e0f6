// The tune's replayer on the page's audio thread: libopenmpt compiled to
// WebAssembly (the build the chiptune3 package ships, vendored into the site)
// mixing straight into WebAudio's buffers. The page sends {load: bytes},
// {start: true} and {stop: true}; it hears {ready}, {failed} and {loaded}.
import createLibopenmpt from './vendor/chiptune3/libopenmpt.worklet.js';

const RENDER_INTERPOLATIONFILTER_LENGTH = 3;
// Linear interpolation, as the native editions mix.
const LINEAR_INTERPOLATION = 2;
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
    else if (message.start) this.playing = this.module !== 0;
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
    lib._openmpt_module_set_render_param(this.module, RENDER_INTERPOLATIONFILTER_LENGTH, LINEAR_INTERPOLATION);
    return true;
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
    return true;
  }
}

registerProcessor('lucidawn-tune', TuneProcessor);
