// The audio output through SDL2: SDL's audio thread pulls the sound.
#include "platform/audio_out.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Frames per callback: about 46 ms at 44.1 kHz, few wake-ups while waiting at a menu.
constexpr Uint16 CALLBACK_FRAMES = 2048;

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
        if (driver_started) SDL_AudioQuit();
        std::lock_guard<std::mutex> lock(closing->mutex);
        closing->done = true;
        closing->finished.notify_all();
    }).detach();
    std::unique_lock<std::mutex> lock(closing->mutex);
    return closing->finished.wait_for(lock, CLOSE_WAIT, [&] { return closing->done; });
}

void sdl_audio_callback(void*, Uint8* stream, int len) {
    audio_render(stream, len);
}

} // namespace

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
    if (close_left_running) return false;
    if (SDL_AudioInit(driver == AudioDriver::DUMMY ? "dummy" : nullptr) != 0) return false;
    audio_out.driver_started = true;

    SDL_AudioSpec wanted{};
    wanted.freq = rate_hz;
    wanted.format = bits == 8 ? AUDIO_S8 : AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(channels);
    wanted.samples = CALLBACK_FRAMES;
    wanted.callback = sdl_audio_callback;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device really takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        audio_shutdown();
        return false;
    }
    audio_out_opened(device, rate_hz, bits, channels);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void audio_lock() {
    if (audio_out.device != 0) SDL_LockAudioDevice(audio_out.device);
}

void audio_unlock() {
    if (audio_out.device != 0) SDL_UnlockAudioDevice(audio_out.device);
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
