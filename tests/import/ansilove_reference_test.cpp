// The reference check: ansilove, the art scene's renderer, draws the original
// file (-b 9, no -i); lucidawn-import makes it a picture; the reader's own
// interpreter (render_pictures --cells) draws the picture; the two grids must
// look the same cell for cell. Small fixtures show one rule each; the shared
// corpus of real-world art runs when it is there.
#include "tests/import/ansilove_cells.h"
#include "tests/support/test_support.h"
#include "tools/import/sauce.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

constexpr int CANVAS_ROWS_SHOWN = 399;

const AnsiloveTables& tables() {
    static AnsiloveTables t;
    static std::string error = [] {
        std::string e;
        load_ansilove_tables(make_temp_dir("ansilove-tables"), &t, &e);
        return e;
    }();
    EXPECT_EQ(error, "");
    return t;
}

struct ReaderCells {
    int height = 0;
    std::vector<std::array<int, 2>> cells; // rows 1-399, 80 a row; -1 unwritten
};

bool reader_cells(const std::string& dir, ReaderCells* out, std::string* error) {
    CommandRun run = run_command(dir, RENDER_PICTURES_EXE, {"--cells", "PICS.DAT"});
    if (run.exit_code != 0) {
        *error = "render_pictures: " + run.stderr_text;
        return false;
    }
    out->cells.assign(CANVAS_ROWS_SHOWN * 80, {-1, -1});
    std::istringstream lines(run.stdout_text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("picture ", 0) == 0) {
            out->height = std::stoi(line.substr(8 + line.substr(8).find(' ')));
            continue;
        }
        size_t space = line.find(' ');
        int row = std::stoi(line.substr(0, space));
        for (int column = 0; column < 80; column++) {
            std::string cell = line.substr(space + 1 + column * 4, 4);
            if (cell == "----") continue;
            out->cells[(row - 1) * 80 + column] = {std::stoi(cell.substr(0, 2), nullptr, 16),
                                                   std::stoi(cell.substr(2), nullptr, 16)};
        }
    }
    return true;
}

// Cells (row, column from 1) where the reader's picture does not look as
// ansilove draws the original, described.
std::vector<std::string> differences(const std::string& art_path, std::set<int>* rows = nullptr) {
    const AnsiloveTables& t = tables();
    std::string dir = make_temp_dir("reference");
    std::string art = dir + "/art.ans";
    std::filesystem::copy_file(art_path, art);
    std::string bytes = read_file(art);
    ArtFile file = split_art_file(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    int columns =
        file.sauce.present && file.sauce.width > 0 && file.sauce.width < 80 ? file.sauce.width : 80;
    std::vector<std::string> found;
    CommandRun import =
        run_command(dir, LUCIDAWN_IMPORT_EXE, {"--pics", "PICS.DAT", "--title", "art", "art.ans"});
    if (import.exit_code != 0) return {"lucidawn-import failed: " + import.stderr_text};
    AnsiloveGrid want;
    std::string error;
    if (!ansilove_cells(t, dir, "art.ans", columns, &want, &error)) return {error};
    ReaderCells got;
    if (!reader_cells(dir, &got, &error)) return {error};
    int shown_rows = std::min(want.rows, CANVAS_ROWS_SHOWN);
    // Every row a view shows, below the art too, and every column.
    int view_rows = std::min(std::max(shown_rows, 25), CANVAS_ROWS_SHOWN);
    for (int row = 0; row < view_rows; row++) {
        for (int column = 0; column < 80; column++) {
            CellLook expected{-1, -1, 0};
            if (row < want.rows && column < want.columns)
                expected = want.cells[row * want.columns + column];
            auto [character, attribute] = got.cells[row * 80 + column];
            std::string where =
                "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1);
            if (character < 0) {
                found.push_back(where +
                                ": the reader's picture leaves it as an earlier picture left it");
                continue;
            }
            CellLook look =
                look_of(t, static_cast<uint8_t>(character), attribute & 15, (attribute >> 4) & 7);
            if (!(look == expected)) {
                found.push_back(where + ": ansilove " + describe(expected) + ", reader " +
                                describe(look));
                if (rows) rows->insert(row + 1);
            }
        }
    }
    return found;
}

std::string esc(const std::string& sequence) {
    return "\x1b[" + sequence;
}

// A SAUCE record for a character file of the given width and flags, after
// the Ctrl-Z that ends the art.
std::string sauce(int width, int flags) {
    std::string r = "\x1aSAUCE00";
    r += std::string("fixture").append(35 - 7, ' ');
    r += std::string("tester").append(20 - 6, ' ');
    r += std::string("lab").append(20 - 3, ' ');
    r += "20260101";
    r += std::string(4, '\0');
    r += '\x01';
    r += '\x01';
    r += static_cast<char>(width & 0xFF);
    r += static_cast<char>(width >> 8);
    r += std::string(2, '\0') + std::string(4, '\0');
    r += '\0';
    r += static_cast<char>(flags);
    r += std::string("IBM VGA").append(22 - 7, '\0');
    return r;
}

std::string numbered_rows(int count) {
    std::string art;
    const char* colours[] = {"31", "32", "1;33", "0;44;37", "1;35;42", "0;36"};
    for (int row = 1; row <= count; row++)
        art += esc(std::string(colours[row % 6]) + "m") + "row " + std::to_string(row) + "\r\n";
    return art;
}

struct Fixture {
    const char* name;
    std::string bytes;
};

std::vector<Fixture> fixtures() {
    std::string all_glyphs;
    for (int c = 1; c < 256; c++) {
        if (c == 9 || c == 10 || c == 13 || c == 26 || c == 27 || c == 0xA1) continue;
        all_glyphs += static_cast<char>(c);
    }
    std::string colours;
    for (int bg = 0; bg < 8; bg++) {
        for (int fg = 0; fg < 16; fg++)
            colours += esc("0;" + std::string(fg >= 8 ? "1;" : "") + std::to_string(30 + fg % 8) +
                           ";" + std::to_string(40 + bg) + "m") +
                       "\xdc";
        colours += esc("7m") + "inv" + esc("27m") + "ok" + esc("0m") + "\r\n";
    }
    return {
        // 100 characters run on into the next row; a full row and CR LF leave
        // a blank row after it.
        {"wrap_at_80", std::string(100, 'w') + "\r\n" + std::string(80, 'x') + "\r\nafter\r\n"},
        {"save_restore", esc("s") + "first" + esc("5;10H") + "there" + esc("u") + "back" +
                             esc("s") + esc("3B") + "below" + esc("u") + "!\r\n"},
        {"ice", esc("0;5;44;33m") + " blink on blue " + esc("0;1;5;41m") + " bright " + esc("0m") +
                    "\r\n" + esc("5m") + esc("46m") + "late" + esc("0m\r\n") + sauce(80, 1)},
        {"blink_without_ice", esc("5;31;47m") + "blinking" + esc("0m") + " still\r\n"},
        {"sauce_width_40",
         std::string(60, 'n') + "\r\n" + esc("1;32m") + std::string(45, 'm') + sauce(40, 0)},
        {"ctrl_z_inside", "shown\r\n" + esc("33m") + "also shown\x1a never shown\r\n"},
        {"rows_500", numbered_rows(500)},
        {"clamped_moves", esc("5A") + "top" + esc("99D") + "L" + esc("10;75H") + "edge" +
                              esc("99C") + "N" + esc("3;5H") + "x" + esc("?7h") + "y" + esc("K") +
                              "\r\n"},
        {"clear_screen", "gone\r\ngone too" + esc("2J") + "kept\r\n"},
        {"tab_stops", "abcdefgh\tX\r\n\t\tY\r\n"},
        {"colours", colours},
        {"control_glyphs", all_glyphs + "\r\n" + std::string(3, '\0') + "nul\r\n"},
        {"markers_at_line_start",
         "\x9f title mark\r\n\xa0 byline mark\r\n" + esc("31m") + "\x9f" + esc("0m") + "\r\n"},
    };
}

TEST(AnsiloveReference, EachRuleFixtureLooksAsAnsiloveDrawsIt) {
    std::string dir = make_temp_dir("fixtures");
    for (const Fixture& f : fixtures()) {
        SCOPED_TRACE(f.name);
        std::string path = dir + "/" + f.name + ".ans";
        write_file(path, f.bytes);
        std::vector<std::string> found = differences(path);
        EXPECT_TRUE(found.empty()) << found.size() << " cells differ, first: " << found[0];
    }
}

// Where the corpus's files part ways with ansilove on purpose, by row; see
// docs/IMPORT.md for each rule.
struct KnownDifference {
    const char* file;
    std::set<int> rows;
    const char* why;
};

const KnownDifference KNOWN[] = {
    // "\x07 \t \x07" decorations: the tab goes to the next tab stop (the
    // console's rule), where ansilove moves it 8 columns on.
    {"moe_changelog.ans", {11, 23, 29, 62, 68, 81, 116, 159, 222}, "tab between tab stops"},
    // Row 4 has a lone CR, which returns to the row's first column on the
    // console and is ignored by ansilove; row 5 a tab from column 7.
    {"moe_controlcharacters.ans", {4, 5}, "lone CR; tab between tab stops"},
};

TEST(AnsiloveReference, EveryCorpusFileLooksAsAnsiloveDrawsIt) {
    std::string corpus = corpus_dir("ans");
    if (corpus.empty()) GTEST_SKIP() << "no corpus (LUCIDAWN_CORPUS_DIR)";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        files++;
        std::set<int> rows;
        std::vector<std::string> found = differences(entry.path().string(), &rows);
        std::set<int> allowed;
        for (const KnownDifference& k : KNOWN)
            if (name == k.file) allowed = k.rows;
        std::vector<int> unexplained;
        std::set_difference(rows.begin(), rows.end(), allowed.begin(), allowed.end(),
                            std::back_inserter(unexplained));
        std::string listed;
        for (int row : unexplained)
            listed += " " + std::to_string(row);
        EXPECT_TRUE(unexplained.empty() && (found.empty() || !rows.empty()))
            << found.size() << " cells differ, on rows" << listed
            << "; first: " << (found.empty() ? "" : found[0]);
        for (const std::string& f : found)
            if (rows.empty()) ADD_FAILURE() << f;
    }
    EXPECT_GT(files, 0);
}

} // namespace
