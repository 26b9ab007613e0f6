/*
 * Writes a small issue into a new temporary folder, adding the picture file only when asked and
 * copying the first tune from the source tree; PLAYER runs the reader with SDL's disk audio
 * driver.
 */
#include "tests/e2e/small_issue.h"

#include "tests/support/test_support.h"

std::string make_issue(const char* name, bool pictures) {
    std::string dir = make_temp_dir(name);
    write_file(dir + "/ARTICLE.DAT", "\x9f Introduction\r\n\xa0 the editors\r\nhello\r\n\xa1\r\n");
    if (pictures)
        write_file(dir + "/PICS.DAT", "\x9f Picture\r\n\xa0 an artist\r\n--\r\nx\xa1\r\n");
    write_file(dir + "/MUSIC_1.DAT", read_file(LUCIDAWN_SOURCE_DIR "/issue/MUSIC_1.DAT"));
    return dir;
}

const std::string PLAYER = std::string("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=audio.raw ") +
                           LUCIDAWN_TERMINAL_EXE + " -v";
