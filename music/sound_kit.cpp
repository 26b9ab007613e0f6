/*
 * Plays one module file at a time in the background. sound_set_defaults, sound_read_environment
 * and sound_init must run in that order: settings come from the defaults and the MIDAS variable,
 * then the mixing shape and the output are chosen from them. sound_play_tune reads and identifies
 * the file, fits the shape to the tune's channels, and loads and starts the player under the audio
 * lock; sound_stop_tune and sound_close unload it the same way. All state lives in sound_kit, and
 * every failure goes through sound_fail, which never returns.
 */
#include "music/sound_kit.h"

#include "music/module_format.h"
#include "music/module_player.h"
#include "music/replay_shape.h"
#include "platform/audio_out.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "platform/reader_options.h"
#include "screen/console.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>
#include <vector>

SoundKit sound_kit;

namespace {

// The output takes the tune as the card made it and brings it to the host's
// device, whose rate and format may differ.
bool open_host(AudioDriver driver) {
    // Uses the shape already in sound_kit, so the shape must be chosen first, as sound_init does.
    const ReplayShape& shape = sound_kit.shape;
    return audio_open(driver, shape.rate_hz, shape.bits, shape.channels);
}

std::string shape_text(const ReplayShape& shape) {
    std::string text = std::to_string(shape.rate_hz) + " Hz " + std::to_string(shape.bits) +
                       "-bit " + (shape.channels == 1 ? "mono" : "stereo") + ", filter " +
                       std::to_string(shape.filter_taps);
    if (shape.amiga) text += " amiga";
    // For example "44100 Hz 16-bit stereo, filter 2, separation 100%"; any channel count other
    // than 1 reads as stereo.
    return text + ", separation " + std::to_string(shape.stereo_separation_percent) + "%";
}

SoundOutput choose_output() {
    int device = sound_kit.settings.device;
    // No sound opens nothing. Any other named device must open the host output or the program
    // ends. Detection falls back from the host to the dummy driver and then to silence, so it
    // never fails.
    if (device == SOUND_DEVICE_NO_SOUND) return SoundOutput::SILENT;
    if (device != SOUND_DEVICE_DETECT) {
        // Every card the kit can name stands for the host's one output here.
        if (!open_host(AudioDriver::HOST)) {
            // A card named without its port, interrupt and DMA channel is asked
            // to find them; that is what fails then.
            const SoundSettings& s = sound_kit.settings;
            bool values_unset =
                s.port == SETTING_UNSET && s.irq == SETTING_UNSET && s.dma == SETTING_UNSET;
            sound_fail(values_unset ? "Unable to detect Sound Device values"
                                    : "Unable to detect Sound Device");
        }
        return SoundOutput::HOST;
    }
    if (open_host(AudioDriver::HOST)) return SoundOutput::HOST;
    if (open_host(AudioDriver::DUMMY)) return SoundOutput::DUMMY;
    return SoundOutput::SILENT;
}

const char* output_name(SoundOutput output) {
    switch (output) {
        case SoundOutput::HOST: return "host";
        case SoundOutput::DUMMY: return "dummy";
        case SoundOutput::SILENT: return "silent";
        case SoundOutput::NONE: break;
    }
    return "none";
}

// The Gravis Ultrasound's rate depends on the tune's channels: the output,
// opened before the tune was known, is opened again at the lower rate.
void fit_shape_to_tune(int channels) {
    ReplayShape tuned = shape_for_tune(sound_kit.shape, sound_kit.settings.device, channels);
    // Only the Gravis Ultrasound's rate changes here: with a 44100 Hz shape, 32 channels give
    // 617400 / 32 = 19293 Hz, while 14 or fewer keep 44100 Hz, and then nothing is reopened.
    if (tuned.rate_hz == sound_kit.shape.rate_hz) return;
    sound_kit.shape = tuned;
    pc_trace("mixing " + shape_text(sound_kit.shape));
    // A silent output has nothing open to reopen; the player still starts at the new rate.
    if (sound_kit.output != SoundOutput::HOST && sound_kit.output != SoundOutput::DUMMY) return;
    AudioDriver driver =
        sound_kit.output == SoundOutput::HOST ? AudioDriver::HOST : AudioDriver::DUMMY;
    if (!open_host(driver)) sound_fail("Unable to start playing");
}

// The whole file, or the kit's message for why it cannot be had.
const char* read_tune_file(const char* name, std::vector<uint8_t>* bytes) {
    int error = 0;
    FILE* file = dos_open_read(name, &error);
    if (file == nullptr) {
        bool missing = error == DOS_FILE_NOT_FOUND || error == DOS_PATH_NOT_FOUND;
        return missing ? "File does not exist" : "Unable to open file";
    }
    const char* failure = nullptr;
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
    // size stays -1 when the seek to the end fails, and a file over MAX_TUNE_FILE_BYTES is refused
    // before any memory is taken for it.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        failure = "Unable to read file";
    } else if (size > MAX_TUNE_FILE_BYTES) {
        failure = "Not enough memory";
    } else {
        // An empty file reads successfully as no bytes and is left to identification.
        bytes->resize(static_cast<size_t>(size));
        if (std::fread(bytes->data(), 1, bytes->size(), file) != bytes->size()) {
            failure = "Unable to read file";
        }
    }
    // Every path that opened the file closes it; a null result means the bytes were read whole.
    dos_close(file);
    return failure;
}

} // namespace

void sound_set_defaults() {
    pc_trace("sound_set_defaults");
    // Any earlier settings are replaced, so the environment must be read after this.
    sound_kit.settings = SoundSettings{};
}

void sound_read_environment() {
    pc_trace("sound_read_environment");
    const char* text = std::getenv("MIDAS");
    if (text == nullptr) return;
    const char* error = parse_midas_options(text, &sound_kit.settings);
    if (error != nullptr) sound_fail(error);
}

void sound_init() {
    pc_trace("sound_init");
    sound_kit.shape = replay_shape(sound_kit.settings, reader_options);
    sound_kit.output = choose_output();
    sound_kit.started = true;
    pc_trace(std::string("sound device ") + output_name(sound_kit.output));
    pc_trace("mixing " + shape_text(sound_kit.shape));
}

TuneHandle sound_play_tune(const char* name, [[maybe_unused]] int extra_channels) {
    pc_trace(std::string("sound_play_tune ") + name);
    assert(sound_kit.started);
    std::vector<uint8_t> bytes;
    const char* failure = read_tune_file(name, &bytes);
    if (failure != nullptr) sound_fail(failure);

    ModuleFormat format = identify_module(bytes.data(), std::min(bytes.size(), MODULE_HEAD_BYTES));
    if (format == ModuleFormat::UNKNOWN) sound_fail("Unknown module format");
    // A file too short to hold its tag whole fails in the player below.
    if (format == ModuleFormat::MOD && bytes.size() >= MODULE_HEAD_BYTES) {
        // The tag is rewritten only in the copy in memory.
        normalise_mod_tag(&bytes[MOD_TAG_OFFSET]);
    }

    // This must come before player_start, which takes sound_kit.shape as fitted here.
    fit_shape_to_tune(module_channels(format, bytes.data(), bytes.size()));
    audio_lock();
    bool loaded = player_load(bytes.data(), bytes.size());
    bool playing = loaded && player_start(sound_kit.shape);
    // The lock is released before any failure is reported, since sound_fail takes it again through
    // sound_close.
    audio_unlock();
    if (!playing) sound_fail(loaded ? "Unable to start playing" : "Invalid module file");

    // Ids count up from 1, so 0 never names a tune, and a handle of an earlier tune no longer
    // matches.
    sound_kit.tunes_played++;
    sound_kit.tune = TuneHandle{sound_kit.tunes_played};
    return sound_kit.tune;
}

void sound_stop_tune(TuneHandle tune) {
    pc_trace("sound_stop_tune");
    // An empty or earlier handle leaves the current tune playing.
    if (tune.id == 0 || tune.id != sound_kit.tune.id) return;
    audio_lock();
    player_unload();
    audio_unlock();
    sound_kit.tune = TuneHandle{};
}

void sound_close() {
    pc_trace("sound_close");
    // Unlike sound_stop_tune, this unloads whatever is loaded, whatever handle the caller holds.
    audio_lock();
    player_unload();
    audio_unlock();
    audio_shutdown();
    sound_kit.tune = TuneHandle{};
    sound_kit.output = SoundOutput::NONE;
    sound_kit.started = false;
}

void sound_fail(const char* message) {
    // Text mode comes first so that the message shows on a fresh screen.
    set_text_mode();
    write_text("MIDAS Error: ");
    write_text(message);
    write_line();
    sound_close();
    pc_exit(0);
}
