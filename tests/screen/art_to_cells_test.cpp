/*
 * Runs the art-to-cells executable as a child process on small source files and checks what it
 * produces. run_art_to_cells writes the source into a fresh temporary directory and runs the tool
 * through the shell, with standard error sent to a file. It then gathers the exit code, the
 * messages and the generated file. source builds a well-formed 82-cell image whose second rows the
 * tests vary: one good case checks the encoded bytes, and a table of broken cases checks the exit
 * code, the reported place and that the generated text stays empty.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

struct ToolRun {
    int exit_code = -1;
    std::string messages;  // standard error
    std::string generated; // the output file, if written
};

ToolRun run_art_to_cells(const std::string& source_text) {
    std::string dir = make_temp_dir("art");
    write_file(dir + "/image.art", source_text);
    // Each path is single-quoted so the shell takes it as one word.
    std::string command = std::string(ART_TO_CELLS_EXE) + " '" + dir + "/image.art' '" + dir +
                          "/image.cpp' 2>'" + dir + "/stderr.txt'";
    int status = std::system(command.c_str());
    ToolRun run;
    // A child that did not exit normally gives -1, which no test expects.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.messages = read_file(dir + "/stderr.txt");
    run.generated = read_file(dir + "/image.cpp");
    return run;
}

std::string row(const std::string& cells) {
    return "|" + cells + "|\n";
}

// An image of 82 cells: a full row and two cells of a second.
std::string source(const std::string& glyph_row_2, const std::string& fg_row_2 = "E1",
                   const std::string& header = "image TitleImage 82") {
    // The header says 82 cells, so after the 80-cell first row the second row must hold exactly 2.
    // The file's lines run: comment 1, header 2, glyphs 3, rows 4 and 5, foreground 6, rows 7 and
    // 8. That is where the expected messages' line numbers come from.
    std::string blanks(80, ' '), zeros(80, '0');
    return "# a comment\n" + header + "\nglyphs\n" + row(blanks) + row(glyph_row_2) +
           "foreground\n" + row(zeros) + row(fg_row_2) + "background\n" + row(zeros) + row("19");
}

TEST(ArtToCells, TurnsGlyphsAndColourLayersIntoCells) {
    ToolRun run = run_art_to_cells(source("▄A"));
    ASSERT_EQ(run.exit_code, 0) << run.messages;
    // ▄ is byte 0xDC; attribute is background * 16 + foreground, 9 sets blink.
    EXPECT_NE(run.generated.find("0xDC, 0x1E, 0x41, 0x91,"), std::string::npos) << run.generated;
    EXPECT_NE(run.generated.find("TitleImage"), std::string::npos);
}

TEST(ArtToCells, MalformedSourcesFailWithTheirPlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Columns count from the opening bar. In "A€" the bar is column 1 and A is column 2, so the
    // euro sign is reported at column 3.
    const Case cases[] = {
        {"row too short", source("A"), "image.art:5:1: error: row holds 1 cells, expected 2"},
        {"row too wide", source("ABC"), "image.art:5:1: error: row holds 3 cells, expected 2"},
        {"glyph outside the code page", source("A€"),
         "image.art:5:3: error: no code page 437 glyph for U+20AC"},
        {"not a hex digit", source("AB", "1G"), "image.art:8:3: error: foreground cells are hex"},
        {"missing frame", "image TitleImage 2\nglyphs\nAB\n", "image.art:3:1: error: a row must"},
        {"bad UTF-8", source("A\xC3"), "image.art:5:3: error: malformed UTF-8"},
        {"bad header", source("AB", "E1", "image TitleImage"), "expected 'image NAME CELLS'"},
        {"too few rows", "image TitleImage 2\nglyphs\n|AB|\nforeground\n",
         "unexpected end of file"},
        {"extra text", source("AB") + "more\n", "unexpected text after the background layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun run = run_art_to_cells(c.text);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << run.messages;
        EXPECT_TRUE(run.generated.empty());
    }
}

} // namespace
