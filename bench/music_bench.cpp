// CPU time to mix one minute of 44.1 kHz 16-bit stereo, in the audio
// callback's chunks, for a real module when the corpus is there and for
// synthetic ones of 4 and 32 channels.
#include "music/module_format.h"
#include "music/module_player.h"
#include "tests/support/synthetic_modules.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int RATE_HZ = 44100;
constexpr int CHUNK_FRAMES = 2048;
// 16-bit samples in two channels: 2 × 2 bytes per frame.
constexpr int BYTES_PER_FRAME = 4;

// The bytes of the file, or "" when it is not there.
std::string module_file(const std::string& path) {
    if (!std::filesystem::exists(path)) return {};
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The module is taken by value, so the tag rewrite below changes only this copy; it is loaded and
// started at 44.1 kHz 16-bit stereo before the timed loop, so only the mixing is measured.
void mix_one_minute(benchmark::State& state, std::string module) {
    if (module.empty()) {
        state.SkipWithError("module not available");
        return;
    }
    auto* data = reinterpret_cast<uint8_t*>(module.data());
    if (identify_module(data, MODULE_HEAD_BYTES) == ModuleFormat::MOD) {
        normalise_mod_tag(data + MOD_TAG_OFFSET);
    }
    if (!player_load(data, module.size()) || !player_start({RATE_HZ, 16, 2})) {
        state.SkipWithError("module does not load");
        return;
    }
    std::vector<uint8_t> chunk(CHUNK_FRAMES * BYTES_PER_FRAME);
    // 60 × 44100 / 2048 = 1291 in integer division, so 1291 × 2048 = 2,643,968 frames, just under
    // a minute.
    const int chunks = 60 * RATE_HZ / CHUNK_FRAMES;
    for (auto _ : state) {
        for (int i = 0; i < chunks; i++)
            player_mix(chunk.data(), chunk.size());
        // Keeps the mixed samples from being treated as unused.
        benchmark::DoNotOptimize(chunk.data());
    }
    // Unloaded after the loop so the next benchmark loads its own module.
    player_unload();
}

void BM_MixMinuteCorpusMod(benchmark::State& state) {
    const char* corpus = std::getenv("LUCIDAWN_CORPUS_DIR"); // set by scripts/bench
    // With the variable unset, the empty string makes mix_one_minute skip this benchmark.
    mix_one_minute(state, corpus != nullptr
                              ? module_file(corpus + std::string("/mod/mm_Strange.mod"))
                              : std::string());
}

void BM_MixMinuteIssueTune1(benchmark::State& state) {
    mix_one_minute(state, module_file(LUCIDAWN_SOURCE_DIR "/issue/MUSIC_1.DAT"));
}

void BM_MixMinuteIssueTune2(benchmark::State& state) {
    mix_one_minute(state, module_file(LUCIDAWN_SOURCE_DIR "/issue/MUSIC_2.DAT"));
}

void BM_MixMinuteSynthetic(benchmark::State& state) {
    int channels = static_cast<int>(state.range(0));
    // Under 10 channels the tag has the form "4CHN", from 10 up "32CH".
    std::string tag =
        channels < 10 ? std::to_string(channels) + "CHN" : std::to_string(channels) + "CH";
    mix_one_minute(state, make_mod(tag, channels));
}

void BM_MixMinuteSyntheticS3m(benchmark::State& state) {
    mix_one_minute(state, make_s3m());
}

} // namespace

BENCHMARK(BM_MixMinuteCorpusMod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMinuteIssueTune1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMinuteIssueTune2)->Unit(benchmark::kMillisecond);
// Runs the synthetic MOD with 4 and with 32 channels.
BENCHMARK(BM_MixMinuteSynthetic)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixMinuteSyntheticS3m)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
