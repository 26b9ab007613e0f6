// The one reset: every record of global state at its start value, as a
// machine just powered on. Each record's start values are its member
// initialisers; what a record holds outside itself (files, the canvas, the
// tune, the audio device) is let go first.
#include "articles/title_index.h"
#include "articles/viewer_state.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_arrival.h"
#include "gallery/picture_viewer.h"
#include "music/module_player.h"
#include "music/music_menu.h"
#include "music/sound_kit.h"
#include "platform/audio_out.h"
#include "platform/dos.h"
#include "platform/frontend.h"
#include "platform/pc.h"
#include "platform/place_way.h"
#include "screen/console.h"
#include "screen/palette_fader.h"
#include "shell/menu_cursor.h"
#include "shell/startup.h"
#include "shell/whereabouts.h"

#include <cstdlib>

namespace {

void reset_sound() {
    audio_lock();
    player_unload();
    audio_unlock();
    audio_reset();
    module_player = ModulePlayer{};
    sound_kit = SoundKit{};
    music_menu = MusicMenu{};
}

void reset_gallery() {
    std::free(canvas.cells);
    canvas = AnsiCanvas{};
    interpreter = AnsiInterpreter{};
    picture_viewer = PictureViewer{};
    picture_arrival = PictureArrival{};
}

} // namespace

void lucidawn_reset() {
    frontend_reset();
    reset_sound();
    pc_reset();
    console = Console{};
    fader = PaletteFader{};
    if (startup.article_file != nullptr) dos_close(startup.article_file);
    startup = Startup{};
    article_index = TitleIndex{};
    picture_index = TitleIndex{};
    article_viewer = ArticleViewer{};
    reset_gallery();
    menu_cursor = MenuCursor{};
    whereabouts = Whereabouts{};
    place_way = PlaceWay{};
}
