// The audio output through SDL2: SDL's audio thread pulls the sound.
#include "platform/audio_out.h"

#include <SDL.h>

namespace {

// Frames per callback: about 46 ms at 44.1 kHz, few wake-ups while waiting at a menu.
constexpr Uint16 CALLBACK_FRAMES = 2048;

void sdl_audio_callback(void*, Uint8* stream, int len) {
    audio_render(stream, len);
}

} // namespace

bool audio_open(AudioDriver driver, int rate_hz, int bits, int channels) {
    audio_shutdown();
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
    // Waits for the callback to return; no sound is asked for afterwards.
    if (audio_out.device != 0) SDL_CloseAudioDevice(audio_out.device);
    if (audio_out.driver_started) SDL_AudioQuit();
    audio_out = AudioOut{};
}
