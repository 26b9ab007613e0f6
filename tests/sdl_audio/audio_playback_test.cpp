#include "music/module_format.h"
#include "music/module_player.h"
#include "music/sound_kit.h"
#include "platform/audio_out.h"
#include "platform/dos.h"
#include "tests/sdl_audio/disk_audio_run.h"
#include "tests/support/music_run.h"
#include "tests/support/synthetic_modules.h"
#include "tests/support/test_support.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Plays through SDL for real: the disk driver writes what is played to a file.
class AudioPlaybackTest : public DiskAudioRunTest {
  protected:
    // A real module when the corpus is there, else a synthetic one.
    std::string tune_path() {
        std::string corpus = corpus_dir("mod");
        if (!corpus.empty() && fs::exists(corpus + "/mm_Strange.mod")) {
            return corpus + "/mm_Strange.mod";
        }
        write_file(dir + "/tune.mod", make_mod("M.K.", 4));
        return dir + "/tune.mod";
    }
};

// Share of 16-bit samples that are not zero.
double sounding_share(const std::string& raw) {
    size_t samples = raw.size() / 2, sounding = 0;
    for (size_t i = 0; i < samples; i++) {
        int16_t s;
        std::memcpy(&s, raw.data() + i * 2, 2);
        sounding += s != 0;
    }
    return samples == 0 ? 0.0 : static_cast<double>(sounding) / static_cast<double>(samples);
}

TEST_F(AudioPlaybackTest, ATunePlaysInTheBackgroundUntilStopped) {
    start("");
    sound_set_defaults();
    sound_init();
    ASSERT_EQ(sound_kit.output, SoundOutput::HOST);
    TuneHandle tune = sound_play_tune(tune_path().c_str(), 0);
    // The audio thread plays on its own while this thread only waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    sound_stop_tune(tune);
    sound_close();
    EXPECT_EQ(audio_out.device, 0u);
    EXPECT_FALSE(audio_out.driver_started);

    std::string raw = read_file(raw_path);
    // 16-bit stereo at 44.1 kHz: at least a second's worth, most of it sounding.
    ASSERT_GE(raw.size(), 44100u * 4);
    EXPECT_GT(sounding_share(raw), 0.5);
    // Nothing more is written once the kit is closed.
    size_t size_after_close = raw.size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(read_file(raw_path).size(), size_after_close);
}

// Root mean square of 16-bit samples.
double loudness(const std::string& raw) {
    size_t samples = raw.size() / 2;
    double sum = 0;
    for (size_t i = 0; i < samples; i++) {
        int16_t s;
        std::memcpy(&s, raw.data() + i * 2, 2);
        sum += static_cast<double>(s) * s;
    }
    return samples == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(samples));
}

TEST_F(AudioPlaybackTest, AnS3mOfAdlibVoicesPlaysAudibly) {
    // Made by tools/make_tunes.py --opl-tune: FM voices only, no sample data.
    start("");
    sound_set_defaults();
    sound_init();
    ASSERT_EQ(sound_kit.output, SoundOutput::HOST);
    TuneHandle tune = sound_play_tune(LUCIDAWN_SOURCE_DIR "/tests/music/fixtures/opl_glow.s3m", 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    sound_stop_tune(tune);
    sound_close();

    std::string raw = read_file(raw_path);
    ASSERT_GE(raw.size(), 44100u * 4);
    EXPECT_GT(sounding_share(raw), 0.5);
    // Well above a hiss: the tune mixes at about 2000 RMS.
    EXPECT_GT(loudness(raw), 500.0);
}

TEST_F(AudioPlaybackTest, TheOutputModeReachesTheDevice) {
    setenv("MIDAS", "-o8m -m22050", 1);
    start("");
    sound_set_defaults();
    sound_read_environment();
    sound_init();
    ASSERT_EQ(sound_kit.output, SoundOutput::HOST);
    EXPECT_EQ(audio_out.rate_hz, 22050);
    EXPECT_EQ(audio_out.bits, 8);
    EXPECT_EQ(audio_out.channels, 1);
    sound_play_tune(tune_path().c_str(), 0);
    EXPECT_EQ(module_player.bytes_per_frame, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    sound_close();
    std::string raw = read_file(raw_path);
    ASSERT_GT(raw.size(), 0u);
    size_t sounding = 0;
    for (char c : raw)
        sounding += c != 0;
    EXPECT_GT(sounding, raw.size() / 4);
}

TEST_F(AudioPlaybackTest, WithNoUsableDriverTheDummyOutputTakesOver) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    start("");
    sound_set_defaults();
    sound_init();
    EXPECT_EQ(sound_kit.output, SoundOutput::DUMMY);
    sound_play_tune(tune_path().c_str(), 0);
    EXPECT_TRUE(module_player.started);
    sound_close();
    EXPECT_EQ(audio_out.device, 0u);
}

TEST_F(AudioPlaybackTest, ANamedCardThatCannotBeOpenedFails) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    setenv("MIDAS", "-s1", 1);
    start("");
    sound_set_defaults();
    sound_read_environment();
    EXPECT_EXIT(sound_init(), testing::ExitedWithCode(0), "");
    std::string dump = read_file(dir + "/dump");
    EXPECT_EQ(dump.substr(0, dump.find('\n')).substr(0, 49),
              "MIDAS Error: Unable to detect Sound Device values");
}

TEST_F(AudioPlaybackTest, ShutdownIsSafeTwiceAndWithNothingOpen) {
    audio_shutdown();
    start("");
    ASSERT_TRUE(audio_open(AudioDriver::HOST, 44100, 16, 2));
    audio_shutdown();
    audio_shutdown();
    EXPECT_EQ(audio_out.device, 0u);
    EXPECT_FALSE(audio_out.driver_started);
    // and the kit can start again afterwards
    ASSERT_TRUE(audio_open(AudioDriver::DUMMY, 44100, 16, 2));
    audio_shutdown();
}

TEST_F(AudioPlaybackTest, AFatalErrorWhileATunePlaysEndsCleanly) {
    // The child must own a real audio thread, not a forked copy of this one's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    start("");
    sound_set_defaults();
    sound_init();
    ASSERT_EQ(sound_kit.output, SoundOutput::HOST);
    sound_play_tune(tune_path().c_str(), 0);
    // The exit path closes the device while the audio thread is mixing.
    EXPECT_EXIT(fatal_runtime_error(DOS_FILE_NOT_FOUND), testing::ExitedWithCode(2), "");
}

// SDL's disk driver writing into a FIFO that no one reads stands for a device
// or sound server that takes nothing more: the audio thread sits in a write
// that nothing ends. Closing the kit (as every way out does before giving
// the terminal back) must end all the same, and no second device opens while
// the first one's close is still waiting. Exits with 0 when it does.
[[noreturn]] void close_a_device_that_takes_nothing(const std::string& fifo, const char* tune) {
    int holder = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (holder < 0 || fcntl(holder, F_SETPIPE_SZ, 4096) <= 0) _exit(3);
    sound_set_defaults();
    sound_init();
    if (sound_kit.output != SoundOutput::HOST) _exit(4);
    sound_play_tune(tune, 0);
    int queued = 0;
    int size = fcntl(holder, F_GETPIPE_SZ);
    for (int i = 0; i < 600 && queued < size; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (ioctl(holder, FIONREAD, &queued) != 0) _exit(5);
    }
    if (queued < size) _exit(6); // the tune never filled the FIFO
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(20));
        _exit(7); // still closing
    }).detach();
    sound_close();
    if (audio_out.device != 0 || audio_out.driver_started) _exit(8);
    if (audio_open(AudioDriver::DUMMY, 44100, 16, 2)) _exit(9);
    _exit(0);
}

TEST_F(AudioPlaybackTest, ClosingADeviceThatTakesNothingMoreEndsAllTheSame) {
    // The child must own a real audio thread, not a forked copy of this one's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string fifo = dir + "/stalled.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    start("");
    std::string tune = tune_path();
    EXPECT_EXIT(close_a_device_that_takes_nothing(fifo, tune.c_str()), testing::ExitedWithCode(0),
                "");
}

} // namespace
