#include "platform/printable.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace {

struct Case {
    std::string bytes;
    std::string shown;
};

TEST(Printable, ControlBytesAndMalformedUtf8AreShownEscapedAndTheRestAsItIs) {
    using namespace std::string_literals;
    const Case cases[] = {
        {"", ""},
        {"plain name-1.txt", "plain name-1.txt"},
        {"~/Zeitschrift/Ausgabe", "~/Zeitschrift/Ausgabe"},
        // A title change, a bell, a screen clear, line ends and a tab.
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"one\ntwo\r\tthree", "one\\x0atwo\\x0d\\x09three"},
        {"nul\0byte"s, "nul\\x00byte"},
        {"\x7f", "\\x7f"},
        // The backslash itself, so that the form above cannot be forged.
        {"\\x1b", "\\\\x1b"},
        // Printable UTF-8 stays: Latin, box drawing, CJK, an emoji.
        {"Grüße ═╗ 雑誌 🎵", "Grüße ═╗ 雑誌 🎵"},
        // C1 controls as bytes and as UTF-8 (U+009B is CSI to some terminals).
        {"\x9b"
         "2J",
         "\\x9b2J"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\xc2\x85", "\\xc2\\x85"},
        {"\xc2\xa0", "\xc2\xa0"}, // U+00A0 is the first printable one
        // Marks that reverse a line's direction.
        {"a\xe2\x80\xae"
         "b",
         "a\\xe2\\x80\\xaeb"},
        {"\xe2\x81\xa6", "\\xe2\\x81\\xa6"},
        // Malformed: a lone continuation, a lead cut short, overlong forms,
        // a surrogate, beyond U+10FFFF, bytes that start nothing.
        {"\x80", "\\x80"},
        {"\xc3", "\\xc3"},
        {"\xc3(", "\\xc3("},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xf5\xff\xfe", "\\xf5\\xff\\xfe"},
        // A good sequence after a bad lead is still shown as itself.
        {"\xe2\xc3\xa9", "\\xe2\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(printable(c.bytes), c.shown);
    }
}

// The characters of text as the C library's converter decodes UTF-8; false
// when it finds a malformed sequence.
bool decode_utf8(const std::string& text, std::u32string* characters) {
    iconv_t converter = iconv_open("UTF-32LE", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    std::string in = text;
    characters->assign(in.size(), U'\0');
    char* from = in.data();
    size_t from_left = in.size();
    auto* to = reinterpret_cast<char*>(characters->data());
    size_t to_left = characters->size() * sizeof(char32_t);
    bool ok = iconv(converter, &from, &from_left, &to, &to_left) != static_cast<size_t>(-1);
    iconv_close(converter);
    characters->resize(characters->size() - to_left / sizeof(char32_t));
    return ok;
}

// Whatever the bytes, what comes out is well-formed UTF-8 (a terminal
// decodes no stray byte as a C1 control) without a control character.
TEST(Printable, NoPairOfBytesComesOutAsAControl) {
    for (int first = 0; first < 256; first++) {
        for (int second = 0; second < 256; second++) {
            std::string bytes{static_cast<char>(first), static_cast<char>(second)};
            std::string shown = printable(bytes);
            std::u32string characters;
            ASSERT_TRUE(decode_utf8(shown, &characters))
                << first << " " << second << ": " << testing::PrintToString(shown);
            for (char32_t c : characters)
                ASSERT_TRUE(c >= 0x20 && (c < 0x7f || c > 0x9f))
                    << first << " " << second << ": " << testing::PrintToString(shown);
        }
    }
}

} // namespace
