// Data files full of terminal escape sequences, read through the real terminal
// frontend: none of them may reach the terminal as a control, and each byte
// must show as its glyph where the data put it.
#include "tests/e2e/pty_terminal.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

#define ESC "\x1b"
#define ST ESC "\\"

// One line of the data file per source line; a literal is split where a hex
// escape is followed by a hex digit.
// clang-format off
const std::string HOSTILE_ARTICLES =
    "\x9f Introduction\r\n"
    "\xa0 the editors\r\n"
    "welcome\r\n"
    "\xa1\r\n"
    "\r\n"
    "\x9f T" ESC "]2;pwned" ST "x\r\n"
    "\xa0 B" ESC "]52;c;cHduZWQ=\x07\r\n"
    ESC "]52;c;cHduZWQ=\x07" "clip\r\n"
    ESC "]0;pwned\x07title\r\n"
    ESC "[6n" ESC "[c" ESC "Z\x05reports\r\n"
    ESC "[?2004h" ESC "[?1049h" ESC "[?1000hmodes\r\n"
    ESC "7" ESC "8" ESC "c" ESC "[8mhidden\r\n"
    "\x9b" "6n\x9d" "0;pwned\x9c\x0e\x0f" "c1\r\n"
    "\xc2\x9b" "6n\xc2\x9d" "0;x\xc2\x9cutf8\r\n"
    "\xa1\r\n";

// The body places its cursor first: a byte drawn before that has no cell.
const std::string HOSTILE_PICTURES =
    "\x9f P" ESC "]0;pwned\x07\r\n"
    "\xa0 A" ESC "[?1049h\r\n"
    "--\r\n"
    ESC "[H\x9b" "6n\x9d" "0;pwned\x9c\x07\x05\r\n"
    "\xc2\x9b" "6n\xc2\x9d" "0;x\r\n"
    ESC "]52;c;cHduZWQ=\x07\r\n"
    "\xa1\r\n";
// clang-format on

// A CSI sequence the frontend may send: positions, colours, scrolls, the
// cursor's visibility and synchronized updates. Anything else is foreign.
bool allowed_csi(const std::string& params, char final_byte) {
    if (params.find_first_not_of("0123456789;") == std::string::npos) {
        if (final_byte == 'H' || final_byte == 'r' || final_byte == 'S') return true;
        // Short cursor moves, erasing blanks and repeating a glyph.
        if (std::string("ABCDXb").find(final_byte) != std::string::npos) return true;
        if (final_byte == 'J') return params == "2";
        if (final_byte == 'm') {
            // 0, or 38/48 with 2;r;g;b or 5;n: no other rendition (SGR 8
            // conceal, for one) ever goes out.
            std::vector<int> values;
            size_t start = 0;
            while (start <= params.size()) {
                size_t end = params.find(';', start);
                if (end == std::string::npos) end = params.size();
                values.push_back(end == start ? 0 : std::stoi(params.substr(start, end - start)));
                start = end + 1;
            }
            for (size_t i = 0; i < values.size();) {
                if (values[i] == 0) {
                    i++;
                } else if ((values[i] == 38 || values[i] == 48) && i + 1 < values.size() &&
                           values[i + 1] == 2 && i + 4 < values.size()) {
                    i += 5;
                } else if ((values[i] == 38 || values[i] == 48) && i + 1 < values.size() &&
                           values[i + 1] == 5 && i + 2 < values.size()) {
                    i += 3;
                } else {
                    return false;
                }
            }
            return true;
        }
        return false;
    }
    return (params == "?25" || params == "?2026") && (final_byte == 'h' || final_byte == 'l');
}

// An OSC the frontend may send: one of the 16 palette entries set, or asked
// for (only at start).
bool allowed_osc(const std::string& content, bool at_start) {
    static const std::regex SET("4;(1[0-5]|[0-9]);rgb:[0-9a-f]{1,4}/[0-9a-f]{1,4}/[0-9a-f]{1,4}");
    static const std::regex QUERY("4;(1[0-5]|[0-9]);\\?");
    return std::regex_match(content, SET) || (at_start && std::regex_match(content, QUERY));
}

// Every control the output holds that the frontend has no business sending;
// the palette queries and the one cursor position query it makes at start
// are allowed first.
std::vector<std::string> foreign_controls(const std::string& out) {
    std::vector<std::string> found;
    bool first_sequence = true;
    for (size_t i = 0; i < out.size();) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        if (b == 0x1B && i + 1 < out.size() && out[i + 1] == ']') {
            size_t end = out.find(ESC "\\", i + 2);
            std::string content = out.substr(i + 2, end == std::string::npos ? end : end - i - 2);
            if (end == std::string::npos || !allowed_osc(content, first_sequence))
                found.push_back("OSC " + content);
            if (end == std::string::npos) break;
            i = end + 2;
            continue;
        }
        if (b == 0x1B) {
            if (i + 1 >= out.size() || out[i + 1] != '[') {
                found.push_back("ESC " + out.substr(i + 1, 1));
                i += 2;
                continue;
            }
            size_t j = i + 2;
            while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x3F)
                j++;
            if (j >= out.size()) {
                found.push_back("unfinished CSI");
                break;
            }
            std::string params = out.substr(i + 2, j - i - 2);
            char final_byte = out[j];
            bool query = first_sequence && params == "6" && final_byte == 'n';
            if (!query && !allowed_csi(params, final_byte))
                found.push_back("CSI " + params + final_byte);
            first_sequence = false;
            i = j + 1;
        } else if (b < 0x20 || b == 0x7F) {
            if (b != '\r' && b != '\n') found.push_back("control " + std::to_string(b));
            i++;
        } else if (b < 0x80) {
            i++;
        } else {
            // Strict UTF-8, and no C1 control encoded in it.
            int length = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 0;
            bool valid = length > 0 && i + length <= out.size();
            uint32_t code = valid ? b & (0x7F >> length) : 0;
            for (int k = 1; valid && k < length; k++) {
                uint8_t c = static_cast<uint8_t>(out[i + k]);
                valid = (c & 0xC0) == 0x80;
                code = (code << 6) | (c & 0x3F);
            }
            if (!valid) {
                found.push_back("byte " + std::to_string(b) + " outside UTF-8");
                i++;
                continue;
            }
            if (code >= 0x80 && code <= 0x9F) found.push_back("C1 " + std::to_string(code));
            i += length;
        }
    }
    return found;
}

class TerminalSafety : public testing::Test {
  protected:
    void SetUp() override {
        dir = make_temp_dir("hostile");
        write_file(dir + "/ARTICLE.DAT", HOSTILE_ARTICLES);
        write_file(dir + "/PICS.DAT", HOSTILE_PICTURES);
    }
    // Waits for text, reporting the screen when it does not come.
    void expect_screen(const std::string& text) {
        ASSERT_TRUE(term.wait_for(text)) << "waiting for " << text << "\n" << term.screen_text();
    }
    // Row (from 1) starts with text at column from.
    void expect_row(int row, int column, const std::string& text) {
        std::string shown = term.row_text(row);
        size_t at = 0;
        for (int c = 1; c < column && at < shown.size(); c++) {
            do
                at++;
            while (at < shown.size() && (shown[at] & 0xC0) == 0x80);
        }
        EXPECT_EQ(shown.substr(at, text.size()), text) << "row " << row << ": " << shown;
    }
    std::string dir;
    PtyTerminal term;
};

TEST_F(TerminalSafety, EscapeSequencesInTheDataShowAsGlyphsAndNeverReachTheTerminal) {
    ASSERT_TRUE(term.start(dir, {LUCIDAWN_TERMINAL_EXE, "-v"}, {"SDL_AUDIODRIVER=dummy"}));

    expect_screen("silence");
    term.send(ESC "[B" ESC "[B" ESC "[B\r"); // silence
    expect_screen("E L E C T R O N I C");
    term.send("x");
    expect_screen("art gallery");
    term.send(ESC "[B\r"); // articles
    expect_screen("Article Title");
    expect_row(7, 9, "T←]2;pwned←\\x");
    expect_row(7, 56, "B←]52;c;cHduZWQ=•");

    term.send("\r");
    expect_screen("Author:[");
    EXPECT_NE(term.row_text(5).find("Title:[ T←]2;pwned←\\x]"), std::string::npos)
        << term.row_text(5);
    EXPECT_NE(term.row_text(5).find("Author:[ B←]52;c;cHduZWQ=•]"), std::string::npos)
        << term.row_text(5);
    const char* const TEXT_ROWS[] = {
        "←]52;c;cHduZWQ=•clip", "←]0;pwned•title",
        "←[6n←[c←Z♣reports",    "←[?2004h←[?1049h←[?1000hmodes",
        "←7←8←c←[8mhidden",     "¢6n¥0;pwned£♫☼c1",
        "┬¢6n┬¥0;x┬£utf8",
    };
    for (int i = 0; i < 7; i++)
        expect_row(7 + i, 1, TEXT_ROWS[i]);

    term.send("q");
    expect_screen("Article Title");
    term.send("q");
    ASSERT_TRUE(term.wait_for("Article Title", 20000, true)) << term.screen_text();
    term.send(ESC "[B\r"); // the art gallery
    expect_screen("Ansi Title");
    expect_row(7, 9, "P←]0;pwned•");
    expect_row(7, 64, "A←[?1049h");

    term.send("\r");
    expect_screen("52;c;cHduZWQ=");
    expect_row(1, 1, "¢6n¥0;pwned£•♣");
    expect_row(2, 1, "┬¢6n┬¥0;x");
    expect_row(3, 1, "52;c;cHduZWQ=•");

    term.send("\r");
    expect_screen("Ansi Title");
    term.send("q");
    ASSERT_TRUE(term.wait_for("Ansi Title", 20000, true)) << term.screen_text();
    term.send(ESC); // quit
    expect_screen("thank you for checking out lucidawn.");
    EXPECT_EQ(term.wait_exit(), 0);

    // Nothing but drawing took effect on the terminal.
    EXPECT_TRUE(term.titles.empty()) << term.titles.front();
    EXPECT_FALSE(term.altscreen_set);
    EXPECT_FALSE(term.mouse_set);
    EXPECT_EQ(term.bells, 0);
    // The one answer is to the frontend's own cursor query at start; its
    // palette queries went unanswered, as libvterm does not read them.
    ASSERT_EQ(term.replies.size(), 1u);
    EXPECT_EQ(term.replies[0], ESC "[1;1R");
    EXPECT_EQ(term.palette_queries, 16);
    for (const std::string& u : term.unrecognised)
        EXPECT_TRUE(u == "CSI ?2026h" || u == "CSI ?2026l") << u;

    // And the bytes themselves: the queries first, then drawing only.
    const std::string& out = term.raw;
    std::string queries;
    for (int n = 0; n < 16; n++)
        queries += ESC "]4;" + std::to_string(n) + ";?" ST;
    queries += ESC "[6n";
    EXPECT_EQ(out.compare(0, queries.size(), queries), 0)
        << testing::PrintToString(out.substr(0, 80));
    EXPECT_EQ(out.find(ESC "]", queries.size()), std::string::npos);
    EXPECT_EQ(out.find(ESC "[?2004"), std::string::npos);
    EXPECT_EQ(out.find(ESC "[?1049"), std::string::npos);
    EXPECT_EQ(out.find(ESC "[?1000"), std::string::npos);
    EXPECT_EQ(out.find(ESC "[6n", queries.size()), std::string::npos);
    EXPECT_EQ(out.find(ESC "[c"), std::string::npos);
    for (const std::string& f : foreign_controls(out))
        ADD_FAILURE() << "sent to the terminal: " << f;
}

TEST(ForeignControls, TheScannerCatchesWhatItLooksFor) {
    struct Case {
        const char* bytes;
        size_t found;
    };
    const Case CASES[] = {
        {ESC "[6n" ESC "[1;1H" ESC "[0;38;2;1;2;3;48;5;17mok\r\n" ESC "[?25l" ESC "[?2026h", 0},
        {ESC "[H" ESC "[6n", 1},
        {ESC "]0;x\x07", 1},
        {ESC "]4;1;?" ST ESC "[6n" ESC "]4;15;rgb:ff/0/abcd" ST, 0},
        {ESC "[6n" ESC "]4;1;?" ST, 1},    // asked for only at start
        {ESC "]4;16;rgb:ff/00/00" ST, 1},  // no 17th entry
        {ESC "]4;1;rgb:ff/00/00;2" ST, 1}, // nothing rides along
        {ESC "]52;c;eA==" ST, 1},
        {ESC "[8m", 1},
        {ESC "[?1049h", 1},
        {ESC "c", 1},
        {"\x9b", 1},
        {"\xc2\x9b", 1},
        {"\xe2\x86\x90", 0},
        {"\x0e", 1},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(foreign_controls(c.bytes).size(), c.found) << testing::PrintToString(c.bytes);
}

} // namespace
