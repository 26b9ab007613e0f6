// The audio output through SDL2: SDL's audio thread pulls the sound. The
// device is opened in the host's own format (16-bit stereo, at least CD rate,
// or the device's rate); what the mixer makes in the sound card's format
// (8-bit, mono, a lower rate) is converted to it on the way.
#include "platform/audio_out.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Frames per callback: about 46 ms at 44.1 kHz, few wake-ups while waiting at a menu.
constexpr Uint16 CALLBACK_FRAMES = 2048;
// The rate asked of the device when the card's is lower: the CD's.
constexpr int HOST_RATE_HZ = 44100;
// The card's frames mixed at a time into the conversion.
constexpr int CARD_BLOCK_FRAMES = 512;

struct Conversion {
    SDL_AudioStream* stream = nullptr; // null: the card's format is the device's
    int card_frame_bytes = 0;
    std::vector<Uint8> block; // one block of the card's samples
};

Conversion conversion;

void end_conversion() {
    if (conversion.stream != nullptr) SDL_FreeAudioStream(conversion.stream);
    conversion = Conversion{};
}

// Closing the device joins SDL's audio thread, which may sit in a write to a
// device or sound server that takes nothing more (for seconds, or for good).
// Every way out closes the sound first, so the close is waited for at most
// this long; a close that answers takes a few milliseconds.
constexpr auto CLOSE_WAIT = std::chrono::milliseconds(300);

// A close still running on the thread it was left to: SDL's audio is in its
// hands, so no device is opened again in this process (the sound is then
// silent). Kept across resets on purpose: the thread outlives them.
std::atomic<bool> close_left_running{false};

// Closes the device and the driver on a thread of their own; false when that
// has not finished within CLOSE_WAIT.
bool close_within_wait(SDL_AudioDeviceID device, bool driver_started) {
    struct Closing {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
    };
    auto closing = std::make_shared<Closing>();
    std::thread([closing, device, driver_started] {
        if (device != 0) SDL_CloseAudioDevice(device);
        // Before the driver quits: SDL unloads the converter's library then.
        end_conversion();
        if (driver_started) SDL_AudioQuit();
        std::lock_guard<std::mutex> lock(closing->mutex);
        closing->done = true;
        closing->finished.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(closing->mutex);
    return closing->finished.wait_for(lock, CLOSE_WAIT, [&] { return closing->done; });
}

void sdl_audio_callback(void*, Uint8* stream, int len) {
    Conversion& c = conversion;
    if (c.stream == nullptr) {
        audio_render(stream, len);
        return;
    }
    while (SDL_AudioStreamAvailable(c.stream) < len) {
        audio_render(c.block.data(), static_cast<int>(c.block.size()));
        if (SDL_AudioStreamPut(c.stream, c.block.data(), static_cast<int>(c.block.size())) != 0)
            break;
    }
    int got = SDL_AudioStreamGet(c.stream, stream, len);
    if (got < len)
        SDL_memset(stream + std::max(got, 0), 0, static_cast<size_t>(len - std::max(got, 0)));
}

} // namespace

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    // libsamplerate's sinc converter, when SDL finds it: SDL's own leaves images
    // of a card's lower rate above its band. SDL_AUDIO_RESAMPLING_MODE wins.
    SDL_SetHintWithPriority(SDL_HINT_AUDIO_RESAMPLING_MODE, "medium", SDL_HINT_DEFAULT);
    if (close_left_running) return false;
    if (SDL_AudioInit(driver == AudioDriver::DUMMY ? "dummy" : nullptr) != 0) return false;
    audio_out.driver_started = true;

    SDL_AudioFormat card_format = bits == 8 ? AUDIO_S8 : AUDIO_S16SYS;
    SDL_AudioSpec wanted{};
    wanted.freq = std::max(rate_hz, HOST_RATE_HZ);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = CALLBACK_FRAMES;
    wanted.callback = sdl_audio_callback;
    SDL_AudioSpec obtained{};
    // The device may keep its own rate; SDL converts the format if it must.
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        audio_shutdown();
        return false;
    }
    if (card_format != AUDIO_S16SYS || channels != 2 || rate_hz != obtained.freq) {
        conversion.stream = SDL_NewAudioStream(card_format, static_cast<Uint8>(channels), rate_hz,
                                               AUDIO_S16SYS, 2, obtained.freq);
        if (conversion.stream == nullptr) {
            SDL_CloseAudioDevice(device);
            audio_shutdown();
            return false;
        }
        conversion.card_frame_bytes = bits / 8 * channels;
        conversion.block.resize(
            static_cast<size_t>(CARD_BLOCK_FRAMES * conversion.card_frame_bytes));
    }
    audio_out_opened(device, rate_hz, bits, channels);
    audio_out.device_rate_hz = obtained.freq;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void audio_lock() {
    if (audio_out.device != 0) SDL_LockAudioDevice(audio_out.device);
}

void audio_unlock() {
    if (audio_out.device != 0) SDL_UnlockAudioDevice(audio_out.device);
}

void audio_skip(uint32_t ms) {
    if (audio_out.device == 0) return;
    // In the card's format, before any conversion: what the mixer would have made.
    int frame_bytes = audio_out.bits / 8 * audio_out.channels;
    uint64_t bytes = uint64_t{ms} * static_cast<uint64_t>(audio_out.rate_hz) / 1000 *
                     static_cast<uint64_t>(frame_bytes);
    std::vector<Uint8> scratch(static_cast<size_t>(CARD_BLOCK_FRAMES * frame_bytes));
    SDL_LockAudioDevice(audio_out.device);
    while (bytes > 0) {
        int chunk = static_cast<int>(std::min<uint64_t>(bytes, scratch.size()));
        audio_render(scratch.data(), chunk);
        bytes -= static_cast<uint64_t>(chunk);
    }
    SDL_UnlockAudioDevice(audio_out.device);
}

void audio_shutdown() {
    // Waits for the callback to return; no sound is asked for afterwards
    // (a device that does not close in time asks for none either: its
    // thread is stuck in the device's write).
    if (audio_out.device != 0 || audio_out.driver_started) {
        if (!close_within_wait(audio_out.device, audio_out.driver_started))
            close_left_running = true;
    }
    audio_out = AudioOut{};
}
