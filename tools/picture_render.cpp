/*
 * Draws pictures from a PICS.DAT with the gallery's interpreter into the shared canvas and turns
 * canvas cells into RGB through the VGA raster. draw_slot resets the gallery, fills every canvas
 * byte with one value and draws the indexed title; render_picture then measures the written rows
 * and rasterizes them, while picture_cells draws twice, over 0xFF and over 0x00, to tell written
 * cells from untouched ones. contact_sheet shrinks each rendered image by three, captions it and
 * packs the results into columns. All of this works through global state (canvas, picture_index,
 * picture_viewer, console), so each drawing overwrites the previous one.
 */
#include "tools/picture_render.h"

#include "articles/title_index.h"
#include "gallery/ansi_canvas.h"
#include "gallery/picture_viewer.h"
#include "platform/pc.h"
#include "screen/console.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int SHEET_SCALE = 3;
constexpr int SHEET_COLUMNS = 4;
constexpr int SHEET_GAP_PX = 12;
constexpr int THUMB_WIDTH_PX = VGA_SCREEN_WIDTH_PX / SHEET_SCALE;
// Two rows of title (a list title is at most 48 characters), one of artist.
constexpr int CAPTION_ROWS = 3;
constexpr int CAPTION_COLUMNS = THUMB_WIDTH_PX / VGA_CELL_WIDTH_PX;
constexpr int CAPTION_INDENT = 3; // "NN "
constexpr int CAPTION_HEIGHT_PX = CAPTION_ROWS * VGA_CELL_HEIGHT_PX;
constexpr uint8_t SHEET_BACKGROUND = 8; // dark grey, so black pictures keep their edges
constexpr uint8_t TITLE_ATTR = 0x0F;
constexpr uint8_t ARTIST_ATTR = 0x07;

// Scans upward from the last canvas row for any nonzero byte, so it only means something after a
// drawing over zero bytes; a written cell whose character and attribute are both 0 looks
// unwritten. Returns 0 when nothing was drawn.
int lowest_drawn_row() {
    for (int row = CANVAS_ROWS - 1; row >= 1; row--) {
        const uint8_t* cells = canvas_cell(1, row);
        if (std::any_of(cells, cells + CANVAS_ROW_BYTES, [](uint8_t b) { return b != 0; }))
            return row;
    }
    return 0;
}

// The lowest canvas row any view of the picture shows.
int lowest_viewed_row(int height) {
    // The page height is the floor: with a height of 300 the lowest viewed row is 299, unless a
    // single page already shows more rows than that.
    return std::max<int>(std::min(height, CANVAS_ROWS) - 1, PICTURE_PAGE_ROWS);
}

// A box filter: each output pixel is the mean of a scale x scale block.
ScreenPicture shrink(const ScreenPicture& in, int scale) {
    ScreenPicture out;
    // Width rounds down, dropping the rightmost columns that do not fill a block; height rounds
    // up, so the last output row may average fewer source rows. A 640 x 100 input at scale 3 gives
    // 213 x 34, the last row drawn from one source row.
    out.width_px = in.width_px / scale;
    out.height_px = (in.height_px + scale - 1) / scale;
    out.rgb.resize(static_cast<size_t>(out.width_px) * out.height_px * 3);
    for (int y = 0; y < out.height_px; y++) {
        for (int x = 0; x < out.width_px; x++) {
            int sum[3] = {}, count = 0;
            for (int sy = y * scale; sy < std::min((y + 1) * scale, in.height_px); sy++) {
                for (int sx = x * scale; sx < (x + 1) * scale; sx++) {
                    const uint8_t* p = &in.rgb[(static_cast<size_t>(sy) * in.width_px + sx) * 3];
                    for (int c = 0; c < 3; c++)
                        sum[c] += p[c];
                    count++;
                }
            }
            uint8_t* q = &out.rgb[(static_cast<size_t>(y) * out.width_px + x) * 3];
            for (int c = 0; c < 3; c++)
                q[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
        }
    }
    return out;
}

// Copies the top-left width x height pixels of from into to at (x, y).
void blit(const ScreenPicture& from, int width, int height, ScreenPicture* to, int x, int y) {
    for (int row = 0; row < height; row++) {
        // No clipping: the destination must already be large enough for width x height at (x, y).
        std::memcpy(&to->rgb[(static_cast<size_t>(y + row) * to->width_px + x) * 3],
                    &from.rgb[static_cast<size_t>(row) * from.width_px * 3],
                    static_cast<size_t>(width) * 3);
    }
}

void put_text(uint8_t* cells, int row, const std::string& text, uint8_t attr) {
    for (int column = 0; column < CAPTION_COLUMNS; column++) {
        uint8_t* cell = &cells[(row * SCREEN_COLUMNS + column) * 2];
        // Text is cut at CAPTION_COLUMNS and padded with blanks, so every row is written in full.
        cell[0] = column < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[column]) : ' ';
        cell[1] = attr;
    }
}

// The slot and title, a long title broken at a blank onto a second row, then
// the artist and the height.
ScreenPicture caption(const RenderedPicture& picture) {
    uint8_t cells[CAPTION_ROWS * SCREEN_COLUMNS * 2] = {};
    char slot[8];
    std::snprintf(slot, sizeof slot, "%02d ", picture.slot);
    size_t width = CAPTION_COLUMNS - CAPTION_INDENT;
    std::string indent(CAPTION_INDENT, ' ');
    const std::string& title = picture.title;
    // With 10 columns, "Dawn over the sea" breaks at the blank at index 9: row 0 "NN Dawn over",
    // row 1 "   the sea". A title with no blank before the limit, or only a leading one, is cut
    // hard at the width.
    size_t cut = title.size() <= width ? title.size() : title.rfind(' ', width);
    if (cut == std::string::npos || cut == 0) cut = std::min(width, title.size());
    put_text(cells, 0, slot + title.substr(0, cut), TITLE_ATTR);
    int row = 1;
    // When the whole title fit, cut is its size and this finds nothing, so no second title row is
    // written and the blank row goes at the bottom instead.
    size_t rest = title.find_first_not_of(' ', cut);
    if (rest != std::string::npos) put_text(cells, row++, indent + title.substr(rest), TITLE_ATTR);
    put_text(cells, row++, indent + picture.artist + ", " + std::to_string(picture.rows) + " rows",
             ARTIST_ATTR);
    while (row < CAPTION_ROWS)
        put_text(cells, row++, "", TITLE_ATTR);
    return vga_raster({.cells = cells, .row_count = CAPTION_ROWS, .dac = DEFAULT_DAC.data()});
}

// Draws the picture of index slot `slot` into a fresh canvas whose every byte
// is fill.
bool draw_slot(const std::string& path, int slot, uint8_t fill, std::string* error) {
    // The slot is not checked against the index; callers must pass one that exists.
    const IndexEntry& entry = picture_index.slots[slot];
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read " + path;
        return false;
    }
    init_gallery();
    // The fill comes after init_gallery, so it is what the interpreter draws over.
    std::memset(canvas.cells, fill, CANVAS_BYTES);
    console.text_attr = 7;
    bool found = draw_picture(file, entry.title);
    std::fclose(file);
    if (!found) {
        *error = "no picture titled \"" + entry.title.substr(1) + "\" in " + path;
        return false;
    }
    return true;
}

} // namespace

bool render_picture(const std::string& path, int slot, RenderedPicture* out, std::string* error) {
    // Drawn over zeros, which lowest_drawn_row relies on.
    if (!draw_slot(path, slot, 0, error)) return false;
    const IndexEntry& entry = picture_index.slots[slot];
    out->slot = slot;
    out->title = entry.title.substr(1);
    out->artist = entry.byline.empty() ? "" : entry.byline.substr(1);
    out->height = picture_viewer.picture_height;
    int lowest = lowest_drawn_row();
    // The image covers whichever is lower, the interpreter's final row or the lowest row with ink,
    // within 1 and CANVAS_ROWS - 1: height 25 with ink down to row 30 gives 30 rows; an empty
    // picture still gives 1.
    out->rows = std::clamp(std::max(out->height - 1, lowest), 1, CANVAS_ROWS - 1);
    out->unreachable_from =
        lowest > lowest_viewed_row(out->height) ? lowest_viewed_row(out->height) + 1 : 0;
    // The default palette, no cursor, blinking cells lit.
    out->image =
        vga_raster({.cells = canvas_cell(1, 1), .row_count = out->rows, .dac = DEFAULT_DAC.data()});
    return true;
}

// The interpreter only ever writes a cell, never reads one, so a cell that
// differs between a drawing over zero bytes and one over 0xFF bytes was left
// alone.
bool picture_cells(const std::string& path, int slot, PictureCells* out, std::string* error) {
    // The 0xFF pass comes first, so the canvas is left as a drawing over zeros, as render_picture
    // leaves it.
    if (!draw_slot(path, slot, 0xFF, error)) return false;
    std::vector<uint8_t> over_ones(canvas.cells, canvas.cells + CANVAS_BYTES);
    if (!draw_slot(path, slot, 0x00, error)) return false;
    out->height = picture_viewer.picture_height;
    out->cells.clear();
    for (int row = 1; row < CANVAS_ROWS; row++) {
        for (int column = 1; column <= CANVAS_COLUMNS; column++) {
            const uint8_t* cell = canvas_cell(column, row);
            // Same byte offset in the saved copy, since both copies span the whole canvas.
            const uint8_t* other = &over_ones[cell - canvas.cells];
            if (cell[0] == other[0] && cell[1] == other[1])
                out->cells.push_back({cell[0], cell[1]});
            else
                out->cells.push_back({UNWRITTEN, UNWRITTEN});
        }
    }
    return true;
}

ScreenPicture contact_sheet(const std::vector<RenderedPicture>& pictures) {
    std::vector<ScreenPicture> thumbs;
    for (const RenderedPicture& picture : pictures)
        thumbs.push_back(shrink(picture.image, SHEET_SCALE));
    // Each picture goes to the column that is shortest so far, in list order.
    int columns = std::max(1, std::min<int>(SHEET_COLUMNS, static_cast<int>(pictures.size())));
    // Each column starts below a top margin of one gap.
    std::vector<int> column_height(columns, SHEET_GAP_PX);
    std::vector<std::pair<int, int>> places;
    for (const ScreenPicture& thumb : thumbs) {
        // On ties min_element takes the leftmost column, so the first pictures fill columns left
        // to right.
        int column = static_cast<int>(std::min_element(column_height.begin(), column_height.end()) -
                                      column_height.begin());
        places.emplace_back(SHEET_GAP_PX + column * (THUMB_WIDTH_PX + SHEET_GAP_PX),
                            column_height[column]);
        column_height[column] += CAPTION_HEIGHT_PX + thumb.height_px + SHEET_GAP_PX;
    }
    ScreenPicture sheet;
    sheet.width_px = SHEET_GAP_PX + columns * (THUMB_WIDTH_PX + SHEET_GAP_PX);
    sheet.height_px = *std::max_element(column_height.begin(), column_height.end());
    sheet.rgb.resize(static_cast<size_t>(sheet.width_px) * sheet.height_px * 3);
    const uint8_t* grey = &DEFAULT_DAC[VGA_COLOR_DAC_ENTRY[SHEET_BACKGROUND] * 3];
    for (size_t i = 0; i < sheet.rgb.size(); i++)
        sheet.rgb[i] = static_cast<uint8_t>((grey[i % 3] & 63) * 255 / 63);
    for (size_t i = 0; i < thumbs.size(); i++) {
        auto [x, y] = places[i];
        // Only the left THUMB_WIDTH_PX of the caption raster is copied, above the thumbnail placed
        // one caption height lower.
        blit(caption(pictures[i]), THUMB_WIDTH_PX, CAPTION_HEIGHT_PX, &sheet, x, y);
        blit(thumbs[i], thumbs[i].width_px, thumbs[i].height_px, &sheet, x, y + CAPTION_HEIGHT_PX);
    }
    return sheet;
}
