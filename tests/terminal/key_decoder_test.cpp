#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Decoded keys written as text: "0:48" for an extended key, "27" for a byte.
std::string decode(const std::string& bytes, bool flush = true) {
    KeyDecoder decoder;
    std::string text;
    auto append = [&](const DecodedKeys& keys) {
        EXPECT_EQ(keys.lost, 0) << "keys lost for want of room";
        for (int i = 0; i < keys.count; i++) {
            if (!text.empty()) text += ' ';
            char item[8];
            std::snprintf(item, sizeof item, keys.keys[i].extended ? "0:%02X" : "%d",
                          keys.keys[i].code);
            text += item;
        }
    };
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

TEST(KeyDecoder, OverlongSequenceIsDropped) {
    std::string bytes = "\x1b[" + std::string(200, '1') + "~x";
    EXPECT_EQ(decode(bytes), "120");
}

} // namespace
