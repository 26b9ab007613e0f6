// The sound kit on a machine where no audio device opens (the failing
// stand-in output is linked in).
#include "music/module_player.h"
#include "music/music_menu.h"
#include "tests/support/music_run.h"
#include "tests/support/synthetic_modules.h"
#include "tests/support/test_support.h"

#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using NoDeviceTest = MusicRunTest;

TEST_F(NoDeviceTest, WithNoCardNamedTheTuneLoadsOnTheSilentDevice) {
    write_file(dir + "/MUSIC_1.DAT", make_mod("M.K.", 4));
    start("down enter");
    run_music_menu();
    // With no MIDAS set, the kit lands on the silent output, and the player is still started.
    EXPECT_EQ(sound_kit.output, SoundOutput::SILENT);
    EXPECT_TRUE(module_player.started);
    EXPECT_THAT(kit_calls(),
                testing::ElementsAre("sound_set_defaults", "sound_read_environment", "sound_init",
                                     "sound device silent", "sound_play_tune MUSIC_1.DAT"));
    // Stops the tune this test started in this process.
    stop_music();
}

struct NamedCardCase {
    const char* midas;
    const char* message;
};

TEST_F(NoDeviceTest, ANamedCardThatCannotBeOpenedEndsTheProgram) {
    // A card named without its port, interrupt and DMA channel is asked to
    // find them, and that is what fails.
    const NamedCardCase cases[] = {
        {"-s1", "Unable to detect Sound Device values"},
        {"-s2 -o8", "Unable to detect Sound Device values"},
        {"-s3", "Unable to detect Sound Device values"},
        {"-s4", "Unable to detect Sound Device values"},
        {"-s4 -p220", "Unable to detect Sound Device"},
        {"-s2 -i7", "Unable to detect Sound Device"},
        {"-s3 -d1", "Unable to detect Sound Device"},
    };
    // The tune file is written once. Each case then calls start() again, which resets the machine,
    // menu and kit before its run.
    write_file(dir + "/MUSIC_1.DAT", make_mod("M.K.", 4));
    for (const NamedCardCase& c : cases) {
        SCOPED_TRACE(c.midas);
        setenv("MIDAS", c.midas, 1);
        start("down enter");
        // The failure to open the card still ends the child with code 0. The message it left is
        // checked by expect_kit_failure.
        run_menu_to_end(0);
        unsetenv("MIDAS");
        expect_kit_failure(c.message);
    }
}

TEST_F(NoDeviceTest, NoSoundAskedForNeedsNoDevice) {
    write_file(dir + "/MUSIC_1.DAT", make_mod("M.K.", 4));
    // -s5 asks for no sound, so the silent output is used without opening any device, and the tune
    // still starts.
    setenv("MIDAS", "-s5", 1);
    start("down enter");
    run_music_menu();
    EXPECT_EQ(sound_kit.output, SoundOutput::SILENT);
    EXPECT_TRUE(module_player.started);
    stop_music();
}

} // namespace
