// A drawn grid written back as a picture body the reader's interpreter draws
// cell for cell: a cursor placement first (the interpreter stores nothing
// before one), then row after row ended by CR LF (each LF blanks the row it
// reaches, so black blanks there are skipped with ESC[nC or left to the row's
// end), colour changes as the shortest rendition the interpreter turns into
// the wanted attribute. The first row is written in full: nothing blanks it,
// and the canvas keeps whatever the picture shown before left there.
#pragma once

#include "tools/import/art_grid.h"

#include <cstdint>
#include <string>
#include <vector>

// Bytes a picture body cannot hold as glyphs: LF, CR and ESC act, 0x1A ends
// the file for the index readers, 0xA1 ends the body.
bool writable_glyph(uint8_t character);
// The writable glyph whose VGA bitmap is nearest to the character's.
uint8_t nearest_writable_glyph(uint8_t character);

// The reader's canvas cells (character, attribute) a body must leave.
struct CanvasCells {
    int rows = 0;               // canvas rows 1 to rows
    std::vector<uint8_t> bytes; // rows * 80 cells of two bytes
};

struct DialectPicture {
    std::string body;     // without the end mark
    int art_rows = 0;     // canvas rows 1 to art_rows hold the art
    int height = 0;       // the interpreter's row when the body has been read
    CanvasCells expected; // every row a view of the picture shows
    std::vector<ImportNote> notes;
};

// The shortest attribute change from one attribute to another (bold and
// bright foreground go together in the bodies written here), as the codes
// of one ESC[...m, or "" when none is needed.
std::string rendition_codes(uint8_t from, uint8_t to);

DialectPicture write_reader_dialect(const ArtGrid& grid);

// Whether two canvas cells look the same: equal, or both without pixels on
// the same background.
bool same_look(const uint8_t* a, const uint8_t* b);

// "3, 5-9, 12": rows counted from 1, runs joined.
std::string row_list(const std::vector<int>& rows);
// "row 3" or "rows 3, 5-9".
std::string rows_phrase(const std::vector<int>& rows);
