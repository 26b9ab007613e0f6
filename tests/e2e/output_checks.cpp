/*
 * Checks on the bytes a PtyTerminal recorded from the program, all of them plain functions over
 * the raw stream. split_sequences walks every byte once, treating ESC sequences and UTF-8 lead
 * bytes as units and reporting where one is cut off. modes_left replays every CSI in order, so a
 * later set or reset overrides an earlier one and the result is the final state. frames_whole
 * pairs the synchronized-update begins and ends. palette_given_back compares the last OSC 4 for
 * each entry with XTERM_PALETTE, and wait_until_stalled watches the pty's unread count.
 */
#include "tests/e2e/output_checks.h"

#include <chrono>
#include <cstdint>
#include <thread>

std::vector<std::string> split_sequences(const std::string& out) {
    std::vector<std::string> found;
    for (size_t i = 0; i < out.size();) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        if (b == 0x1B) {
            size_t j = i + 1;
            // Only CSI has parameter bytes to skip; for any other ESC the very next byte must be a
            // final byte from 0x40 to 0x7E.
            if (j < out.size() && out[j] == '[') {
                j++;
                // Parameter bytes (0x30–0x3F) and intermediate bytes (0x20–0x2F) together span
                // 0x20–0x3F.
                while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x3F)
                    j++;
            }
            if (j >= out.size() || out[j] < 0x40 || out[j] > 0x7E) {
                found.push_back("escape sequence cut at " + std::to_string(i));
                // Resumes at the byte that broke the sequence, so a new ESC there is scanned as a
                // sequence of its own.
                i = j;
                continue;
            }
            i = j + 1;
        } else if (b >= 0x80) {
            // The lead byte gives the length, e.g. 0xE2 in E2 96 88 means 3. A stray continuation
            // byte or a byte from 0xF8 up gets length 1 and is reported as cut.
            int length = (b & 0xE0) == 0xC0   ? 2
                         : (b & 0xF0) == 0xE0 ? 3
                         : (b & 0xF8) == 0xF0 ? 4
                                              : 1;
            bool whole = length > 1 && i + length <= out.size();
            for (int k = 1; whole && k < length; k++)
                whole = (static_cast<uint8_t>(out[i + k]) & 0xC0) == 0x80;
            if (!whole) found.push_back("character cut at " + std::to_string(i));
            // After a cut only one byte is skipped, so the byte that interrupted is examined in
            // turn.
            i += whole ? length : 1;
        } else {
            i++;
        }
    }
    return found;
}

ModesLeft modes_left(const std::string& out) {
    ModesLeft m;
    for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
        size_t j = i + 2;
        while (j < out.size() && out[j] >= 0x20 && out[j] <= 0x3F)
            j++;
        // A CSI cut off by the end of the output sets nothing.
        if (j >= out.size()) break;
        std::string params = out.substr(i + 2, j - i - 2);
        char final_byte = out[j];
        if (params == "?2026" && (final_byte == 'h' || final_byte == 'l'))
            m.synchronized_update = final_byte == 'h';
        if (params == "?25" && (final_byte == 'h' || final_byte == 'l'))
            m.cursor_hidden = final_byte == 'l';
        // "ESC[r" with no parameters resets the region to the whole screen; any parameters set
        // one.
        if (final_byte == 'r') m.scroll_region = !params.empty();
    }
    return m;
}

bool frames_whole(const std::string& out) {
    bool open = false;
    for (size_t i = out.find("\x1b[?2026"); i != std::string::npos;
         i = out.find("\x1b[?2026", i + 1)) {
        // Byte i+7 follows "\x1b[?2026": 'h' begins an update, and anything else counts as an end.
        // A begin while already open is allowed, but an end with none open fails. Output with no
        // updates at all passes.
        bool begins = i + 7 < out.size() && out[i + 7] == 'h';
        if (!begins && !open) return false;
        open = begins;
    }
    return !open;
}

testing::AssertionResult palette_given_back(const PtyTerminal& term) {
    for (int n = 0; n < 16; n++) {
        std::string set = "\x1b]4;" + std::to_string(n) + ";";
        // The ';' after the number keeps entry 1 from matching a set of entry 10.
        size_t last = term.raw.rfind(set);
        std::string want = set + "rgb:" + XTERM_PALETTE[n] + "\x1b\\";
        if (last == std::string::npos)
            return testing::AssertionFailure() << "entry " << n << " never set";
        if (term.raw.compare(last, want.size(), want) != 0)
            return testing::AssertionFailure() << "entry " << n << " is left as "
                                               << testing::PrintToString(term.raw.substr(last, 30));
    }
    return testing::AssertionSuccess();
}

void wait_until_stalled(PtyTerminal& term) {
    int unread = -1;
    // Polls every 50 ms until the unread count has stayed the same and above zero for 300 ms, or
    // 20 s have passed. It returns quietly either way, so callers check unread_bytes themselves.
    for (int stable_ms = 0, waited = 0; stable_ms < 300 && waited < 20000; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int now = term.unread_bytes();
        stable_ms = now == unread && now > 0 ? stable_ms + 50 : 0;
        unread = now;
    }
}
