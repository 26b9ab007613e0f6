#include "platform/headless/headless.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A parsed script as text: each key's bytes in decimal, "@MS" when timed.
std::string describe(const std::vector<ScriptedKey>& keys) {
    std::string out;
    for (const ScriptedKey& key : keys) {
        if (!out.empty()) out += ' ';
        for (int i = 0; i < key.byte_count; i++)
            out.append(i > 0 ? "," : "").append(std::to_string(key.bytes[i]));
        if (key.at_ms >= 0) out.append("@").append(std::to_string(key.at_ms));
    }
    return out;
}

struct TokenCase {
    const char* script;
    const char* keys; // describe() of the result, or null when the script is refused
};

TEST(HeadlessKeys, Tokens) {
    const TokenCase cases[] = {
        {"q Q 2", "113 81 50"},
        {"enter esc tab space backspace", "13 27 9 32 8"},
        {"up down left right", "0,72 0,80 0,75 0,77"},
        {"home end pgup pgdn ins del", "0,71 0,79 0,73 0,81 0,82 0,83"},
        {"f1 f2 f9 f10", "0,59 0,60 0,67 0,68"},
        {"#0 #13 #255 # @", "0 13 255 35 64"},
        {"x@40 down@1200 #7@0 @@5", "120@40 0,80@1200 7@0 64@5"},
        {"  q   enter  ", "113 13"},
        {"", ""},
        // Any blank separates tokens, as in a script read from a file.
        {"down\tdown\tenter", "0,80 0,80 13"},
        {"down\ndown\r\nenter\n", "0,80 0,80 13"},
        {"#256", nullptr},
        {"#-1", nullptr},
        {"x@", nullptr},
        {"x@-5", nullptr},
        {"Enter", nullptr},
        {"f11", nullptr},
        {"qq", nullptr},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<ScriptedKey> keys;
        std::string error;
        bool parsed = parse_scripted_keys(c.script, &keys, &error);
        EXPECT_EQ(parsed, c.keys != nullptr) << error;
        if (parsed && c.keys != nullptr) {
            EXPECT_EQ(describe(keys), c.keys);
        } else if (!parsed) {
            EXPECT_NE(error.find("unknown key token"), std::string::npos);
        }
    }
}

} // namespace
