// Runs that play through SDL for real: the disk driver writes what the device
// is given to raw_path, in the test's folder.
#pragma once

#include "tests/support/music_run.h"

#include <cstdlib>
#include <string>

class DiskAudioRunTest : public MusicRunTest {
  protected:
    void SetUp() override {
        MusicRunTest::SetUp();
        raw_path = dir + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", raw_path.c_str(), 1);
    }
    void TearDown() override {
        MusicRunTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

    std::string raw_path;
};
