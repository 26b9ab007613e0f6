// Bytes fed to libvterm 0.1.4 as a terminal reads them. libvterm shows a UTF-8
// character split between two writes as U+FFFD and garbles an OSC string split
// between two; a terminal joins the parts, so an unfinished end waits in held
// for the rest. It does not read OSC 4 either: its palette sets are applied
// from its unrecognised-OSC fallback.
#pragma once

#include <string>
#include <string_view>

struct VTerm;

void vterm_feed(VTerm* vt, std::string& held, std::string_view bytes);

// An OSC that libvterm left unrecognised ("4;n;rgb:r/g/b", without ESC ] and
// its end): applied to the palette when it sets one of the 16 entries.
bool vterm_take_palette_sequence(VTerm* vt, std::string_view command);
