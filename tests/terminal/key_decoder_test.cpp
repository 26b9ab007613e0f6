#include "platform/terminal/key_decoder.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

// Decoded keys written as text: "0:48" for an extended key, "27" for a byte.
void append_keys(std::string& text, const DecodedKeys& keys) {
    EXPECT_EQ(keys.lost, 0) << "keys lost for want of room";
    for (int i = 0; i < keys.count; i++) {
        if (!text.empty()) text += ' ';
        char item[8];
        std::snprintf(item, sizeof item, keys.keys[i].extended ? "0:%02X" : "%d",
                      keys.keys[i].code);
        text += item;
    }
}

std::string decode(const std::string& bytes, bool flush = true) {
    KeyDecoder decoder;
    std::string text;
    auto append = [&](const DecodedKeys& keys) { append_keys(text, keys); };
    for (unsigned char b : bytes) {
        DecodedKeys keys;
        key_decoder_feed(decoder, b, keys);
        append(keys);
    }
    if (flush) {
        DecodedKeys keys;
        key_decoder_flush(decoder, keys);
        append(keys);
    }
    return text;
}

TEST(KeyDecoder, TerminalSequences) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b[A", "0:48"},
        {"\x1b[B", "0:50"},
        {"\x1b[C", "0:4D"},
        {"\x1b[D", "0:4B"},
        {"\x1bOA", "0:48"},
        {"\x1bOD", "0:4B"},
        {"\x1b[5~", "0:49"},
        {"\x1b[6~", "0:51"},
        {"\x1b[1~", "0:47"},
        {"\x1b[4~", "0:4F"},
        {"\x1b[H", "0:47"},
        {"\x1b[F", "0:4F"},
        {"\x1bOH", "0:47"},
        {"\x1bOF", "0:4F"},
        {"\x1b[7~", "0:47"},
        {"\x1b[8~", "0:4F"},
        {"\x1b[2~", "0:52"},
        {"\x1b[3~", "0:53"},
        {"\x1bOP", "0:3B"},
        {"\x1bOS", "0:3E"},
        {"\x1b[11~", "0:3B"},
        {"\x1b[14~", "0:3E"},
        {"\x1b[15~", "0:3F"},
        {"\x1b[17~", "0:40"},
        {"\x1b[21~", "0:44"},
        {"\x1b[[A", "0:3B"},
        {"\x1b[[E", "0:3F"},
        {"\x1b[1;5A", "0:48"},
        {"\x1b[5;2~", "0:49"},
        {"\x1b[1;2P", "0:3B"},
        {"\r", "13"},
        {"\x7f", "8"},
        {"\t", "9"},
        {"q", "113"},
        {"Q", "81"},
        {";", "59"},
        {"\x1b", "27"},
        {"\x1b\x1b", "27 27"},
        {"\x1bx", "27 120"},
        {"\xc3\xa9", "130"},
        {"\xe2\x96\x91", "176"},
        {"\xe2\x82\xac", ""},
        {"\xff", ""},
        {"\x1b[<0;3;4M", ""},
        {"\x1b[?1;2c", ""},
        {"\x1b[200~", ""},
        {"\x1b[99~", ""},
        {"\x1b[I", ""},
        {"a\x1b[Ab", "97 0:48 98"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(decode(bytes), expected) << testing::PrintToString(std::string(bytes));
    }
}

// NUL (Ctrl-@, Ctrl-Space) is never a plain 0, which would start an extended
// key and take the next key as its scan code.
TEST(KeyDecoder, NulIsCtrl2AsAnExtendedKey) {
    using namespace std::string_literals;
    EXPECT_EQ(decode("\0"s), "0:03");
    EXPECT_EQ(decode("a\0\r"s), "97 0:03 13");
    EXPECT_EQ(decode("\x1b\0"s), "27 0:03");
}

TEST(KeyDecoder, LoneEscWaitsForTheFlush) {
    EXPECT_EQ(decode("\x1b", false), "");
    EXPECT_EQ(decode("\x1b[", true), "27 91");
    EXPECT_EQ(decode("\x1b[\r", true), "27 91 13"); // a control byte ends the sequence
}

TEST(KeyDecoder, TheLongestSequenceCutShortIsTypedWhole) {
    // ESC '[' and 62 digits fill the pending bytes; a carriage return ends
    // them: 64 keys and the return itself from one byte.
    std::string digits(KEY_DECODER_PENDING_BYTES - 2, '1');
    std::string expected = "27 91";
    for (size_t i = 0; i < digits.size(); i++)
        expected += " 49";
    EXPECT_EQ(decode("\x1b[" + digits + "\r"), expected + " 13");
}

// Terminals' replies and legacy mouse reports are dropped whole, and the keys
// around them survive.
TEST(KeyDecoder, RepliesAndReportsAreNoKeys) {
    const std::pair<const char*, const char*> cases[] = {
        {"\x1b]11;rgb:0000/0000/0000\x1b\\", ""}, // OSC ended by ST
        {"\x1b]0;title\x07", ""},                 // OSC ended by BEL
        {"\x1bP1$r0m\x1b\\", ""},                 // DCS
        {"\x1b_Gi=1;OK\x1b\\", ""},               // APC
        {"\x1b^pm\x1b\\", ""},                    // PM
        {"\x1bXsos\x1b\\", ""},                   // SOS
        {"\x1b]0;\xc3\xa9\r\n\x1b\\", ""},        // anything inside
        {"\x1b[M !!", ""},                        // X10 mouse report
        {"\x1b[M\x23\xff\x1b", ""},               // its bytes may be anything
        {"\x1b]0;t\x07q", "113"},
        {"a\x1b]0;t\x1b\\\x1b[A", "97 0:48"},
        {"\x1b]0;t\x1b[A", "0:48"}, // another sequence ends the string
        {"\x1b]0;t\x1b\x1b[B", "0:50"},
        {"\x1b]0;t\x18q", "113"}, // CAN cancels it
        {"\x1b]0;t\x1aq", "113"}, // so does SUB
        {"\x1b[M !!\x1b[B", "0:50"},
        {"\x1b[Mabcq", "113"},
        // Already no keys.
        {"\x1b[<0;3;4M", ""},
        {"\x1b[<0;3;4m", ""},
        {"\x1b[32;3;4M", ""},
        {"\x1b[?1;2c", ""},
        {"\x1b[>41;330;0c", ""},
        {"\x1b[5;1R", ""},
        {"\x1b[I", ""},
        {"\x1b[O", ""},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(decode(bytes), expected) << testing::PrintToString(std::string(bytes));
    }
}

// The frontend reads the terminal's palette from OSC replies: each one that
// ends whole (BEL or ST) and fits is handed on, nothing else.
TEST(KeyDecoder, OscRepliesAreHandedOnWhole) {
    const std::string fits(OSC_REPLY_MAX, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"\x1b]4;1;rgb:cdcd/0000/0000\x1b\\", "4;1;rgb:cdcd/0000/0000"},
        {"\x1b]4;9;rgb:ff/00/00\x07", "4;9;rgb:ff/00/00"},
        {"\x1b]" + fits + "\x07", fits},
        {"\x1b]" + fits + "y\x07", ""},   // too long
        {"\x1b]4;1;rgb:1/2/3\x18", ""},   // cancelled
        {"\x1b]4;1;rgb:1/2/3\x1b[A", ""}, // cut by a key
        {"\x1bP4;1;rgb:1/2/3\x1b\\", ""}, // a DCS, not an OSC
        {"\x1b]4;1;a\x07\x1b]4;2;b\x07", "4;1;a|4;2;b"},
    };
    for (const auto& [bytes, expected] : cases) {
        KeyDecoder decoder;
        std::string replies;
        for (unsigned char b : bytes) {
            DecodedKeys keys;
            key_decoder_feed(decoder, b, keys);
            if (!keys.osc_reply) continue;
            if (!replies.empty()) replies += '|';
            replies.append(decoder.osc, static_cast<size_t>(decoder.osc_length));
        }
        EXPECT_EQ(replies, expected) << testing::PrintToString(bytes);
    }
}

TEST(KeyDecoder, ControlStringsHaveALengthLimit) {
    std::string longest = "\x1b]" + std::string(CONTROL_STRING_MAX, 'a');
    EXPECT_EQ(decode(longest + "\x07q"), "113");
    EXPECT_EQ(decode(longest + "bc"), "98 99"); // past the limit, bytes are keys again
}

TEST(KeyDecoder, AStringsFinalEscWithoutItsBackslashEndsItAfterThePause) {
    KeyDecoder decoder;
    DecodedKeys keys;
    for (unsigned char b : std::string("\x1b]0;t\x1b"))
        key_decoder_feed(decoder, b, keys);
    EXPECT_TRUE(key_decoder_pending(decoder));
    key_decoder_flush(decoder, keys);
    EXPECT_FALSE(key_decoder_pending(decoder));
    key_decoder_feed(decoder, 'q', keys);
    ASSERT_EQ(keys.count, 1);
    EXPECT_EQ(keys.keys[0].code, 'q');
}

TEST(KeyDecoder, AStringsBackslashAfterThePauseIsNoKey) {
    EXPECT_EQ(decode("\x1b]0;t\x1b", true), "");
    KeyDecoder decoder;
    DecodedKeys keys;
    for (unsigned char b : std::string("\x1b]0;t\x1b"))
        key_decoder_feed(decoder, b, keys);
    key_decoder_flush(decoder, keys);
    key_decoder_feed(decoder, '\\', keys);
    EXPECT_TRUE(keys.osc_reply);
    key_decoder_feed(decoder, '\\', keys); // a second one is a key again
    ASSERT_EQ(keys.count, 1);
    EXPECT_EQ(keys.keys[0].code, '\\');
}

// Over a slow link a reply may come in two parts with a pause between them
// (a lone Esc's wait, or far longer): cut anywhere after its first byte, it
// is still no keys, and an OSC is still handed on once whole.
TEST(KeyDecoder, ARepliesPartsAfterAPauseAreNoKeys) {
    const std::string long_string(3000, 'b');
    const std::string replies[] = {
        "\x1b]4;7;rgb:e5e5/e5e5/e5e5\x1b\\",
        "\x1b]4;7;rgb:e5e5/e5e5/e5e5\x07",
        "\x1b]52;c;" + long_string + "\x1b\\",
        "\x1bP" + long_string + "\x1b\\",
    };
    for (const std::string& reply : replies) {
        // Every cut near the ends, some in a long string's middle.
        for (size_t cut = 1; cut < reply.size();
             cut += cut < 40 || cut + 40 > reply.size() ? 1 : 97) {
            KeyDecoder decoder;
            DecodedKeys keys;
            int handed_on = 0;
            auto feed = [&](const std::string& part) {
                for (unsigned char b : part) {
                    DecodedKeys one;
                    key_decoder_feed(decoder, b, one);
                    handed_on += one.osc_reply ? 1 : 0;
                    keys.count += one.count;
                }
            };
            feed(reply.substr(0, cut));
            // A lone ESC is the one byte that must wait for the pause to be known.
            if (cut > 1) key_decoder_flush(decoder, keys);
            feed(reply.substr(cut));
            key_decoder_flush(decoder, keys);
            EXPECT_EQ(keys.count, 0) << "cut at " << cut << " of " << reply.size();
            EXPECT_EQ(handed_on, reply[1] == ']' && reply.size() < 100 ? 1 : 0)
                << "cut at " << cut << " of " << reply.size();
        }
    }
}

// What is pending when the start stops waiting for replies came while keys
// were not read: its rest, however late (past many a lone Esc's wait), is no
// keys, and what follows it is read as ever.
TEST(KeyDecoder, ASequenceHeldAtTheStartGivesNoKeysHoweverItEnds) {
    const std::array<const char*, 3> cases[] = {
        // held, then after a long pause, and the keys that gives
        {"\x1b", "]4;7;rgb:e5e5/e5e5/e5e5\x1b\\q", "113"},
        {"\x1b[1;", "1R\x1b[B", "0:50"},
        {"\x1b", "[1;1Rq", "113"},
        {"\x1b[", "\x1b[A", "0:48"}, // another sequence cuts it
        {"\x1b", "x", "120"},        // no sequence: the key alone
        {"\x1b", "\r", "13"},
        {"\xe2\x96", "\x91q", "113"},
    };
    for (const auto& [held, later, expected] : cases) {
        KeyDecoder decoder;
        std::string typed;
        auto feed = [&](const std::string& bytes) {
            for (unsigned char b : bytes) {
                DecodedKeys keys;
                key_decoder_feed(decoder, b, keys);
                append_keys(typed, keys);
            }
        };
        feed(held);
        key_decoder_hold_pending(decoder);
        EXPECT_FALSE(key_decoder_pending(decoder)) << "no timeout: it waits for its rest";
        feed(later);
        DecodedKeys keys;
        key_decoder_flush(decoder, keys);
        EXPECT_EQ(keys.count, 0);
        EXPECT_EQ(typed, expected) << testing::PrintToString(std::string(held) + later);
    }
}

// The start reads the row of the terminal's cursor from its report.
TEST(KeyDecoder, CursorPositionReportsGiveTheRowAndNoKey) {
    const std::pair<const char*, int> cases[] = {
        {"\x1b[1;1R", 1},     {"\x1b[24;80R", 24},
        {"\x1b[123;1R", 123}, {"\x1b[?24;80;1R", 0}, // DEC's extended report, not asked for
        {"\x1b[;5R", 0},
    };
    for (const auto& [bytes, row] : cases) {
        KeyDecoder decoder;
        int reported = 0, typed = 0;
        for (unsigned char b : std::string(bytes)) {
            DecodedKeys keys;
            key_decoder_feed(decoder, b, keys);
            if (keys.cursor_row != 0) reported = keys.cursor_row;
            typed += keys.count;
        }
        EXPECT_EQ(reported, row) << testing::PrintToString(std::string(bytes));
        EXPECT_EQ(typed, 0) << testing::PrintToString(std::string(bytes));
    }
}

TEST(KeyDecoder, OverlongSequenceIsDropped) {
    std::string bytes = "\x1b[" + std::string(200, '1') + "~x";
    EXPECT_EQ(decode(bytes), "120");
}

} // namespace
