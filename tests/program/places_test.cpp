// Places through the headless edition: --goto and --tune reach exactly the
// screen, the state and the sound-kit calls that pressing the keys of the way
// reaches, cell for cell; a place that does not exist stops at the nearest
// one and says so; a place that is not in the notation is a usage error.
#include "tests/support/test_support.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string numbered_lines(const std::string& word, int count) {
    std::string text;
    for (int k = 1; k <= count; k++)
        text += word + " " + std::to_string(k) + "\r\n";
    return text;
}

// Four articles (the third 60 lines long), three pictures (the third 80 rows
// tall) and the bundled tunes.
std::string make_places_issue() {
    std::string dir = make_temp_dir("places");
    std::string articles = "\x9F"
                           "Welcome\r\n\xA0the editors\r\n" +
                           numbered_lines("hello", 5) +
                           "\xA1\r\n\x9F"
                           "Second\r\n\xA0two\r\n" +
                           numbered_lines("two", 3) +
                           "\xA1\r\n\x9F"
                           "Long read\r\n\xA0three\r\n" +
                           numbered_lines("line", 60) +
                           "\xA1\r\n\x9F"
                           "Last\r\n\xA0"
                           "four\r\n" +
                           numbered_lines("bye", 2) + "\xA1\r\n";
    write_file(dir + "/ARTICLE.DAT", articles);
    std::string pictures = "\x9F"
                           "Sunrise\r\n\xA0one\r\n-\r\n\x1B[1;33mSUN\r\n\xA1\r\n"
                           "\x9F"
                           "Night\r\n\xA0two\r\n-\r\n\x1B[34mMOON\r\n\xA1\r\n"
                           "\x9F"
                           "Tall\r\n\xA0three\r\n-\r\n\x1B[32m" +
                           numbered_lines("row", 80) + "\xA1\r\n";
    write_file(dir + "/PICS.DAT", pictures);
    for (const char* tune : {"MUSIC_1.DAT", "MUSIC_2.DAT"})
        fs::copy_file(fs::path(LUCIDAWN_SOURCE_DIR) / "issue" / tune, fs::path(dir) / tune);
    return dir;
}

struct PlaceRun {
    CommandRun command;
    std::string dump;
    std::vector<std::string> events;
    std::string trace; // with the virtual times
};

PlaceRun run(const std::string& dir, const std::vector<std::string>& options,
             const std::string& keys) {
    std::string dump_path = dir + "/dump.txt";
    std::string trace_path = dir + "/trace.txt";
    fs::remove(dump_path);
    std::vector<std::string> args = {"--keys", keys, "--dump", dump_path, "--trace", trace_path};
    args.insert(args.end(), options.begin(), options.end());
    PlaceRun r;
    r.command = run_command(dir, LUCIDAWN_HEADLESS_EXE, args, 60);
    r.dump = fs::exists(dump_path) ? read_file(dump_path) : "";
    r.trace = fs::exists(trace_path) ? read_file(trace_path) : "";
    r.events = trace_events(r.trace);
    return r;
}

// The screen and the machine's state: everything of the dump but the time,
// which on the way to a place is the way's own.
std::string screen_and_state(const std::string& dump) {
    std::string kept;
    size_t at = 0;
    while (at < dump.size()) {
        size_t end = dump.find('\n', at);
        if (end == std::string::npos) end = dump.size();
        std::string line = dump.substr(at, end - at);
        if (line.rfind("time_ms:", 0) != 0) kept += line + "\n";
        at = end + 1;
    }
    return kept;
}

std::vector<std::string> sound_calls(const std::vector<std::string>& events) {
    std::vector<std::string> calls;
    for (const std::string& event : events) {
        if (event.rfind("sound", 0) == 0) calls.push_back(event);
    }
    return calls;
}

// The virtual time of the trace's first event that begins with prefix; -1 when none does.
long time_of(const std::string& trace, const std::string& prefix) {
    std::istringstream in(trace);
    long time = 0;
    std::string event;
    while (in >> time && std::getline(in >> std::ws, event)) {
        if (event.rfind(prefix, 0) == 0) return time;
    }
    return -1;
}

// How far the way played the tune ahead at the place: the "way sound ahead" ms.
long sound_ahead_ms(const std::vector<std::string>& events) {
    const std::string prefix = "way sound ahead ";
    for (const std::string& event : events) {
        if (event.rfind(prefix, 0) == 0) return std::stol(event.substr(prefix.size()));
    }
    return 0;
}

const std::string TUNE_1 = "down enter ";
const std::string TUNE_2 = "down down enter ";
const std::string SILENCE = "down down down enter ";
const std::string TITLE = "enter ";
const std::string TO_ARTICLES = "down enter "; // the main menu starts on the introduction
const std::string TO_GALLERY = "down down enter ";

struct PlaceCase {
    const char* name;
    std::vector<std::string> options;
    std::string keys_after; // the reader's own keys, after the way (or in the tune menu)
    std::string same_as;    // the keys a reader presses to reach the same screen
    std::string notice;     // the place does not exist: the nearest one, and this line
};

const std::vector<PlaceCase> PLACES = {
    {"main", {"--tune", "silence", "--goto", "main"}, "", SILENCE + TITLE, ""},
    {"articles", {"--tune", "1", "--goto", "articles"}, "", TUNE_1 + TITLE + TO_ARTICLES, ""},
    {"introduction", {"--tune", "2", "--goto", "article/1"}, "", TUNE_2 + TITLE + "enter", ""},
    {"article",
     {"--tune=silence", "--goto=article/3"},
     "",
     SILENCE + TITLE + TO_ARTICLES + "down enter",
     ""},
    {"article_line",
     {"--tune", "silence", "--goto", "article/3/line/40"},
     "",
     SILENCE + TITLE + TO_ARTICLES + "down enter pgdn pgdn pgdn down down down",
     ""},
    {"line_past_the_end",
     {"--tune", "1", "--goto", "article/3/line/999"},
     "",
     TUNE_1 + TITLE + TO_ARTICLES + "down enter end",
     "no line 999 in article 3 in this issue: went to article/3/line/51"},
    {"article_19",
     {"--tune", "silence", "--goto", "article/19"},
     "",
     SILENCE + TITLE + TO_ARTICLES + "down down enter",
     "no article 19 in this issue: went to article/4"},
    {"gallery", {"--tune", "2", "--goto", "gallery"}, "", TUNE_2 + TITLE + TO_GALLERY, ""},
    {"picture",
     {"--tune", "silence", "--goto", "picture/3"},
     "",
     SILENCE + TITLE + TO_GALLERY + "down down enter",
     ""},
    {"picture_row",
     {"--tune", "silence", "--goto", "picture/3/row/40"},
     "",
     SILENCE + TITLE + TO_GALLERY +
         "down down enter pgdn pgdn down down down down down down "
         "down down down",
     ""},
    {"row_past_the_end",
     {"--tune", "silence", "--goto", "picture/3/row/999"},
     "",
     SILENCE + TITLE + TO_GALLERY + "down down enter end",
     "no row 999 in picture 3 in this issue: went to picture/3/row/56"},
    {"picture_7",
     {"--tune", "1", "--goto", "picture/7"},
     "",
     TUNE_1 + TITLE + TO_GALLERY + "down down enter",
     "no picture 7 in this issue: went to picture/3"},
    // Without --tune the reader chooses in the tune menu, and the way goes on.
    {"reader_chooses_the_tune",
     {"--goto", "article/3"},
     TUNE_2,
     TUNE_2 + TITLE + TO_ARTICLES + "down enter",
     ""},
    // --tune alone stops at the title screen.
    {"tune_alone", {"--tune", "2"}, "", TUNE_2, ""},
    // The reader's keys go on from the place.
    {"keys_after_the_place",
     {"--tune", "silence", "--goto", "article/3/line/20"},
     "esc up enter",
     SILENCE + TITLE + TO_ARTICLES +
         "down enter pgdn down down down down down down down esc "
         "up enter",
     ""},
};

// Named in the test's name already; not a dump of the record's bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class Places : public testing::TestWithParam<PlaceCase> {};

TEST_P(Places, ReachTheScreenAndSoundOfTheKeysThatLeadThere) {
    const PlaceCase& c = GetParam();
    std::string dir = make_places_issue();
    PlaceRun keys = run(dir, {}, c.same_as);
    PlaceRun place = run(dir, c.options, c.keys_after);
    ASSERT_EQ(dump_field(keys.dump, "end"), "waiting for key") << keys.command.stderr_text;
    EXPECT_EQ(place.command.exit_code, 0) << place.command.stderr_text;
    EXPECT_EQ(screen_and_state(place.dump), screen_and_state(keys.dump));
    EXPECT_EQ(sound_calls(place.events), sound_calls(keys.events));
    // The tune stands where the keys' pauses left it: what the way's pauses
    // took after it began is played ahead, the rest it plays in the host's
    // time (the trace's times, in which the way takes none).
    long keys_tune = time_of(keys.trace, "sound_play_tune");
    long place_tune = time_of(place.trace, "sound_play_tune");
    long keys_heard = std::stol(dump_field(keys.dump, "time_ms")) - keys_tune;
    long place_heard = std::stol(dump_field(place.dump, "time_ms")) - place_tune;
    EXPECT_EQ(sound_ahead_ms(place.events), keys_tune < 0 ? 0 : keys_heard - place_heard);
    // One line on standard error, naming where the way went instead.
    EXPECT_EQ(place.command.stderr_text,
              c.notice.empty() ? "" : "lucidawn-headless: " + c.notice + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, Places, testing::ValuesIn(PLACES),
                         [](const testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Places, TheWayIsNotShownAndTakesNoHostTime) {
    std::string dir = make_places_issue();
    PlaceRun place = run(dir, {"--tune", "silence", "--goto", "article/3/line/40"}, "");
    // The clock the reader's keys run on starts at the place.
    EXPECT_EQ(dump_field(place.dump, "time_ms"), "0");
    EXPECT_NE(std::find(place.events.begin(), place.events.end(), "way arrived article/3/line/40"),
              place.events.end());
}

TEST(Places, BadPlacesAndTunesAreUsageErrors) {
    std::string dir = make_places_issue();
    for (std::vector<std::string> options : std::vector<std::vector<std::string>>{
             {"--goto", "articel/3"},
             {"--goto", "article"},
             {"--goto", "article/3/row/4"},
             {"--goto", "picture/3/line/4"},
             {"--goto", "article/x"},
             {"--goto", "main/2"},
             {"--goto", "article/3/line/"},
             {"--goto", "article/-1"},
             {"--goto"},
             {"--tune", "3"},
             {"--tune"},
         }) {
        SCOPED_TRACE(options[0] + (options.size() > 1 ? " " + options[1] : ""));
        CommandRun r = run_command(dir, LUCIDAWN_HEADLESS_EXE, options, 60);
        EXPECT_EQ(r.exit_code, 64);
        EXPECT_NE(r.stderr_text.find(options[0]), std::string::npos) << r.stderr_text;
    }
}

} // namespace
