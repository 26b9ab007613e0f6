/*
 * Turns an ArtGrid into a picture body for the reader's interpreter, along with the canvas cells
 * that body must leave. write_reader_dialect first reduces each cell to a writable glyph and a
 * 7-bit attribute, noting cut rows, bright backgrounds, blink and replaced glyphs. It then runs a
 * shortest-path search over (column, attribute) pairs for each row, where each edge costs the
 * bytes it writes: a rendition change from the cached rendition_codes tables, one glyph byte, a
 * cursor-forward skip, or a guard before a marker. Back-pointers in Step are walked from the
 * cheapest final attribute to rebuild the body, and CR LF padding is then added to fill the first
 * view.
 */
#include "tools/import/dialect_writer.h"

#include "platform/vga/vga_font.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>

namespace {

// At the start of any row after the first, these bytes must follow something else, either a
// rendition change or GUARD.
constexpr uint8_t TITLE_MARK_BYTE = 0x9F;
constexpr uint8_t BYLINE_MARK_BYTE = 0xA0;
constexpr uint8_t START_ATTR = 7; // the viewer resets to light grey on black
// An attribute keeps the foreground in bits 0-3 and the background in bits 4-6, so states run
// 0-127 and bit 7 is never set.
constexpr int STATES = 128;       // foreground 0-15, background 0-7
// The view is 25 rows: a shorter picture blanks the rows below it, which
// would otherwise show what an earlier picture left on the canvas.
constexpr int VIEW_ROWS = 25;
// Unreachable cost. States at INF are skipped before anything is added, and a quarter of INT_MAX
// leaves room for the sums.
constexpr int INF = INT_MAX / 4;
// Only this many positions are listed in the replaced-glyph note; the rest are only counted.
constexpr int MAX_LISTED_CELLS = 8;

// Console colours to ANSI numbers, and back (the table is its own inverse).
constexpr int PC_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

const std::string GUARD = "\x1b[h"; // a no-op that keeps a marker off a line's start
const std::string CRLF = "\r\n";

// Digits of a skip length. Lengths here are below 80, so the three-digit case is never reached.
int digits(int n) {
    return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

std::string join(const std::vector<std::string>& codes) {
    std::string out;
    for (const std::string& code : codes) {
        if (!out.empty()) out += ';';
        out += code;
    }
    return out;
}

// Back-pointer of the search: the column and attribute the cheapest path came from, and whether it
// came by skipping rather than by writing a glyph.
struct Step {
    int16_t from_pos = -1;
    uint8_t from_state = 0;
    bool skip = false;
};

using Costs = std::array<int, STATES>;

} // namespace

bool writable_glyph(uint8_t character) {
    return character != 10 && character != 13 && character != 26 && character != 27 &&
           character != 0xA1;
}

// Compares bitmaps row by row, counting differing pixels as the popcount of the XOR, over all 251
// writable codes. The strict < keeps the lowest code on a tie.
uint8_t nearest_writable_glyph(uint8_t character) {
    int best = ' ', best_distance = INT_MAX;
    for (int c = 0; c < 256; c++) {
        if (!writable_glyph(static_cast<uint8_t>(c))) continue;
        int distance = 0;
        for (int y = 0; y < VGA_GLYPH_HEIGHT; y++)
            distance += __builtin_popcount(VGA_FONT[character][y] ^ VGA_FONT[c][y]);
        if (distance < best_distance) {
            best = c;
            best_distance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// Builds two candidates and keeps the shorter: a plain change, and a reset (0) followed by
// whatever differs from light grey on black; a tie keeps the plain change. For example, 0x07 to
// 0x0F gives "1" rather than "0;1", 0x0F to 0x07 can only reset and gives "0", and 0x1E to 0x04
// gives "0;31".
std::string rendition_codes(uint8_t from, uint8_t to) {
    if (from == to) return "";
    int from_fg = from & 15, to_fg = to & 15, from_bg = (from >> 4) & 7, to_bg = (to >> 4) & 7;
    // Bit 3 is dropped here: brightness travels as code 1, never as part of the colour number.
    auto colour = [](char kind, int c) {
        return std::string(1, kind) + char('0' + PC_TO_ANSI[c & 7]);
    };
    std::string best;
    // Without a reset: possible unless a bright foreground must become normal
    // (only code 0 switches bold off).
    if (!(from_fg >= 8 && to_fg < 8)) {
        std::vector<std::string> codes;
        if (to_fg >= 8 && from_fg < 8) codes.push_back("1");
        if ((to_fg & 7) != (from_fg & 7)) codes.push_back(colour('3', to_fg));
        if (to_bg != from_bg) codes.push_back(colour('4', to_bg));
        best = join(codes);
    }
    std::vector<std::string> codes{"0"};
    if (to_fg >= 8) codes.push_back("1");
    if ((to_fg & 7) != 7) codes.push_back(colour('3', to_fg));
    if (to_bg != 0) codes.push_back(colour('4', to_bg));
    std::string reset = join(codes);
    if (best.empty() || reset.size() < best.size()) best = reset;
    return best;
}

bool same_look(const uint8_t* a, const uint8_t* b) {
    // The mask 0x70 keeps only the background bits, so two pixel-less cells match whatever their
    // foregrounds.
    if (blank_glyph(a[0]) && blank_glyph(b[0])) return ((a[1] ^ b[1]) & 0x70) == 0;
    return a[0] == b[0] && a[1] == b[1];
}

// j extends each run of consecutive numbers; runs are taken in the order given, with no sorting.
std::string row_list(const std::vector<int>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size();) {
        size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            j++;
        if (!out.empty()) out += ", ";
        out += std::to_string(rows[i]);
        if (j > i) out += "-" + std::to_string(rows[j]);
        i = j + 1;
    }
    return out;
}

std::string rows_phrase(const std::vector<int>& rows) {
    return (rows.size() == 1 ? "row " : "rows ") + row_list(rows);
}

DialectPicture write_reader_dialect(const ArtGrid& grid) {
    DialectPicture out;
    // grid.rows may exceed both the limit and stored_rows(). Only the limit cuts here; rows
    // counted but not stored are read below as default cells.
    int rows = std::min(grid.rows, ART_ROW_LIMIT);
    out.art_rows = rows;
    if (grid.rows > ART_ROW_LIMIT) {
        out.notes.push_back({"the art has " + std::to_string(grid.rows) + " rows; rows " +
                             std::to_string(ART_ROW_LIMIT + 1) + "-" + std::to_string(grid.rows) +
                             " are cut (the reader's canvas holds " +
                             std::to_string(ART_ROW_LIMIT) + ")"});
    }

    // The cells as the reader can show them.
    std::vector<uint8_t> character(static_cast<size_t>(rows) * ART_COLUMNS, ' ');
    std::vector<uint8_t> attribute(static_cast<size_t>(rows) * ART_COLUMNS, START_ATTR);
    std::vector<int> ice_rows, blink_rows;
    std::vector<std::string> replaced;
    int replaced_count = 0;
    // Builds the reduced cell arrays and, in the same pass, collects the rows and cells that the
    // notes report.
    for (int row = 0; row < rows; row++) {
        bool ice = false, blink = false;
        for (int column = 0; column < ART_COLUMNS; column++) {
            ArtCell cell = row < grid.stored_rows() ? grid.at(column, row) : ArtCell{};
            size_t i = static_cast<size_t>(row) * ART_COLUMNS + column;
            uint8_t ch = cell.character;
            // Every pixel-less glyph becomes a space, so from here on a blank is recognised by ' '
            // alone.
            if (blank_glyph(ch)) {
                ch = ' ';
            } else if (!writable_glyph(ch)) {
                uint8_t stand_in = nearest_writable_glyph(ch);
                // replaced_count keeps counting past the listed positions, to give the "more
                // cells" tail.
                if (replaced_count++ < MAX_LISTED_CELLS) {
                    char text[64];
                    std::snprintf(text, sizeof text, "row %d column %d", row + 1, column + 1);
                    replaced.emplace_back(text);
                }
                char text[160];
                if (replaced_count == 1) {
                    std::snprintf(text, sizeof text,
                                  "glyph 0x%02X cannot stand in a picture body; 0x%02X, the "
                                  "nearest glyph, is drawn instead at",
                                  ch, stand_in);
                    replaced.insert(replaced.begin(), text);
                }
                ch = stand_in;
            }
            // Bit 3 of a bright background is lost in the attribute below; for example, background
            // 12 is stored as 4.
            if (cell.background >= 8) ice = true;
            // A blinking blank has nothing to blink, so it is not noted.
            if (cell.blink && !blank_glyph(cell.character)) blink = true;
            character[i] = ch;
            attribute[i] =
                static_cast<uint8_t>((cell.foreground & 15) | ((cell.background & 7) << 4));
        }
        if (ice) ice_rows.push_back(row + 1);
        if (blink) blink_rows.push_back(row + 1);
    }
    if (!ice_rows.empty()) {
        out.notes.push_back({"iCE colours: the bright backgrounds of " + rows_phrase(ice_rows) +
                             " are shown in their normal shade (the reader's text mode blinks "
                             "instead)"});
    }
    if (!blink_rows.empty()) {
        out.notes.push_back({"blinking cells of " + rows_phrase(blink_rows) +
                             " stand still: a picture's renditions cannot set the blink bit"});
    }
    if (replaced_count > 0) {
        std::string text = replaced[0];
        for (size_t i = 1; i < replaced.size(); i++)
            text += (i == 1 ? " " : ", ") + replaced[i];
        if (replaced_count > MAX_LISTED_CELLS)
            text += " and " + std::to_string(replaced_count - MAX_LISTED_CELLS) + " more cells";
        out.notes.push_back({text});
    }

    // Rendition lengths between every pair of attributes.
    static std::array<std::array<std::string, STATES>, STATES> codes;
    static std::array<std::array<int, STATES>, STATES> cost;
    static bool tables = false;
    if (!tables) {
        for (int s = 0; s < STATES; s++) {
            for (int t = 0; t < STATES; t++) {
                codes[s][t] = rendition_codes(static_cast<uint8_t>(s), static_cast<uint8_t>(t));
                cost[s][t] = codes[s][t].empty() ? 0 : static_cast<int>(codes[s][t].size()) + 3;
            }
        }
        tables = true;
    }

    // Shortest body: for every cell boundary of a row and every attribute the
    // interpreter may hold there, the fewest bytes so far.
    std::vector<std::array<std::array<Step, STATES>, ART_COLUMNS + 1>> steps(rows);
    // Only START_ATTR is reachable at the start of the first row, after the opening ESC[H. Each
    // later row starts from the previous row's end costs.
    Costs start;
    start.fill(INF);
    start[START_ATTR] = 4; // ESC[H
    // dp[pos][s] is the fewest bytes that write columns 0 to pos-1 and leave the interpreter
    // holding attribute s; it is refilled for each row.
    std::vector<Costs> dp(ART_COLUMNS + 1);
    for (int row = 0; row < rows; row++) {
        for (Costs& c : dp)
            c.fill(INF);
        dp[0] = start;
        const uint8_t* ch = &character[static_cast<size_t>(row) * ART_COLUMNS];
        const uint8_t* at = &attribute[static_cast<size_t>(row) * ART_COLUMNS];
        auto& step = steps[row];
        // Black blanks on a row that a line feed blanked can be passed over.
        std::array<int, ART_COLUMNS + 1> run_end{};
        run_end[ART_COLUMNS] = ART_COLUMNS;
        for (int column = ART_COLUMNS - 1; column >= 0; column--) {
            bool black = row > 0 && ch[column] == ' ' && (at[column] & 0x70) == 0;
            run_end[column] = black ? std::max(run_end[column + 1], column + 1) : column;
            if (black && run_end[column + 1] > column + 1) run_end[column] = run_end[column + 1];
        }
        for (int pos = 0; pos < ART_COLUMNS; pos++) {
            const Costs& here = dp[pos];
            // A skip keeps the attribute. Running to column 80 costs nothing, since the row's CR
            // LF follows. Otherwise ESC[nC costs 3 plus n's digits, e.g. 5 bytes to skip 12
            // columns.
            if (run_end[pos] > pos) {
                int end = run_end[pos];
                int extra = end == ART_COLUMNS ? 0 : 3 + digits(end - pos);
                for (int s = 0; s < STATES; s++) {
                    if (here[s] >= INF) continue;
                    if (here[s] + extra < dp[end][s]) {
                        dp[end][s] = here[s] + extra;
                        step[end][s] = {static_cast<int16_t>(pos), static_cast<uint8_t>(s), true};
                    }
                }
            }
            bool blank = ch[pos] == ' ';
            bool guarded =
                pos == 0 && row > 0 && (ch[pos] == TITLE_MARK_BYTE || ch[pos] == BYLINE_MARK_BYTE);
            // A blank shows only its background, so the targets are the 16 attributes sharing that
            // background, and the search keeps whichever foreground is cheapest afterwards. A
            // glyph needs its exact attribute.
            int first = blank ? (at[pos] & 0x70) : at[pos];
            int last = blank ? first + 15 : first;
            for (int t = first; t <= last; t++) {
                int best = INF, from = 0;
                for (int s = 0; s < STATES; s++) {
                    if (here[s] >= INF) continue;
                    // Rendition change, plus one glyph byte, plus GUARD's 3 bytes when no change
                    // is written in front of the marker (s == t).
                    int c = here[s] + cost[s][t] + 1 + (guarded && s == t ? 3 : 0);
                    if (c < best) {
                        best = c;
                        from = s;
                    }
                }
                if (best < dp[pos + 1][t]) {
                    dp[pos + 1][t] = best;
                    step[pos + 1][t] = {static_cast<int16_t>(pos), static_cast<uint8_t>(from),
                                        false};
                }
            }
        }
        // The next row starts in the attribute this row ends in, after 2 bytes of CR LF. After the
        // last row, those 2 bytes stand for the first CR LF below the art.
        for (int s = 0; s < STATES; s++)
            start[s] = dp[ART_COLUMNS][s] >= INF ? INF : dp[ART_COLUMNS][s] + 2;
    }

    // The cheapest end, with a reset when the picture leaves a colour behind.
    int end_state = START_ATTR;
    // Adds the 4 bytes of ESC[0m for any final attribute but START_ATTR. The padding CR LFs are
    // the same for every state and left out. With no rows, the final state stays START_ATTR.
    if (rows > 0) {
        int best = INF;
        for (int s = 0; s < STATES; s++) {
            int c = start[s] >= INF ? INF : start[s] + (s == START_ATTR ? 0 : 4);
            if (c < best) {
                best = c;
                end_state = s;
            }
        }
    }
    // Walk back, then write forward.
    struct Action {
        int from_pos, to_pos;
        uint8_t from_state, to_state;
        bool skip;
    };
    // Each row is followed back from column 80 to 0. Its starting attribute is the previous row's
    // final one, so state carries on into the row above.
    std::vector<std::vector<Action>> actions(rows);
    int state = end_state;
    for (int row = rows - 1; row >= 0; row--) {
        int pos = ART_COLUMNS;
        while (pos > 0) {
            Step s = steps[row][pos][state];
            actions[row].push_back(
                {s.from_pos, pos, s.from_state, static_cast<uint8_t>(state), s.skip});
            state = s.from_state;
            pos = s.from_pos;
        }
        std::reverse(actions[row].begin(), actions[row].end());
    }
    // Replays each action: a skip writes ESC[nC unless it runs to the row's end; a written cell
    // emits its change, or GUARD exactly where the search charged for it, then the glyph.
    std::string& body = out.body;
    body = "\x1b[H";
    int last_state = START_ATTR;
    for (int row = 0; row < rows; row++) {
        if (row > 0) body += CRLF;
        const uint8_t* ch = &character[static_cast<size_t>(row) * ART_COLUMNS];
        for (const Action& a : actions[row]) {
            if (a.skip) {
                if (a.to_pos < ART_COLUMNS)
                    body += "\x1b[" + std::to_string(a.to_pos - a.from_pos) + "C";
                continue;
            }
            const std::string& change = codes[a.from_state][a.to_state];
            if (!change.empty()) {
                body += "\x1b[" + change + "m";
            } else if (a.from_pos == 0 && row > 0 &&
                       (ch[0] == TITLE_MARK_BYTE || ch[0] == BYLINE_MARK_BYTE)) {
                body += GUARD;
            }
            body += static_cast<char>(ch[a.from_pos]);
            last_state = a.to_state;
        }
    }
    // A line feed below the art, and more until the first view is all the
    // picture's own.
    int row = rows; // the cursor's canvas row is rows (counted from 1)
    // Writes at least one CR LF, then more until the cursor reaches row 26, below the 25-row view.
    // Example: 10 art rows give 16 CR LFs and height 26; 40 rows give one and height 41.
    do {
        body += CRLF;
        row++;
    } while (row < VIEW_ROWS + 1);
    // Matches the 4 bytes the search charged for ending away from START_ATTR.
    if (last_state != START_ATTR) body += "\x1b[0m";
    out.height = row;

    // What the canvas must hold for every row a view shows.
    CanvasCells& expected = out.expected;
    // Covers at least a full view. Rows past the art stay 0, 0, a pixel-less cell on background 0,
    // which same_look matches against any black blank.
    expected.rows = std::max(rows, VIEW_ROWS);
    expected.bytes.assign(static_cast<size_t>(expected.rows) * ART_COLUMNS * 2, 0);
    for (int r = 0; r < rows; r++) {
        for (int column = 0; column < ART_COLUMNS; column++) {
            size_t i = static_cast<size_t>(r) * ART_COLUMNS + column;
            expected.bytes[i * 2] = character[i];
            expected.bytes[i * 2 + 1] = attribute[i];
        }
    }
    return out;
}
