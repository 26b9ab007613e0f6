/*
 * Tests format detection and MOD tag handling. identify_module reads at most MODULE_HEAD_BYTES of
 * a file's head and reports S3M, MOD or UNKNOWN. mod_tag_channels reads the four-byte MOD tag, and
 * normalise_mod_tag rewrites it in place. head_with_tag builds an all-zero head with only the tag
 * set, so each tag case tests the tag alone.
 */
#include "music/module_format.h"
#include "tests/support/synthetic_modules.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Clamps the length as the loaders do, so an input shorter than the head passes its own size.
ModuleFormat identify(const std::string& bytes) {
    return identify_module(reinterpret_cast<const uint8_t*>(bytes.data()),
                           std::min(bytes.size(), MODULE_HEAD_BYTES));
}

std::string head_with_tag(const char* tag) {
    std::string head(MODULE_HEAD_BYTES, '\0');
    head.replace(MOD_TAG_OFFSET, 4, tag, 4);
    return head;
}

struct TagCase {
    const char* tag;
    ModuleFormat format;
};

// xCHN and TDZx count as MOD although their count character is no digit. FLT8, CD81, OKTA and
// lower-case or space-padded forms are rejected.
TEST(IdentifyModule, TagsAtOffset1080) {
    const TagCase cases[] = {
        {"M.K.", ModuleFormat::MOD},     {"M!K!", ModuleFormat::MOD},
        {"FLT4", ModuleFormat::MOD},     {"OCTA", ModuleFormat::MOD},
        {"6CHN", ModuleFormat::MOD},     {"8CHN", ModuleFormat::MOD},
        {"xCHN", ModuleFormat::MOD},     {"16CH", ModuleFormat::MOD},
        {"32CH", ModuleFormat::MOD},     {"ABCH", ModuleFormat::MOD},
        {"TDZ4", ModuleFormat::MOD},     {"TDZ1", ModuleFormat::MOD},
        {"TDZx", ModuleFormat::MOD},     {"FLT8", ModuleFormat::UNKNOWN},
        {"CD81", ModuleFormat::UNKNOWN}, {"OKTA", ModuleFormat::UNKNOWN},
        {"m.k.", ModuleFormat::UNKNOWN}, {"M.K ", ModuleFormat::UNKNOWN},
        {"CHN ", ModuleFormat::UNKNOWN}, {"\0\0\0\0", ModuleFormat::UNKNOWN},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag, 4));
        EXPECT_EQ(identify(head_with_tag(c.tag)), c.format);
    }
}

TEST(IdentifyModule, WholeSyntheticModules) {
    EXPECT_EQ(identify(make_s3m()), ModuleFormat::S3M);
    EXPECT_EQ(identify(make_mod("M.K.", 4)), ModuleFormat::MOD);
    EXPECT_EQ(identify(make_mod("16CH", 16)), ModuleFormat::MOD);
}

// A head that carries both signatures reads as S3M, so the S3M check wins over the MOD tag.
TEST(IdentifyModule, S3mIsTriedFirst) {
    std::string both = head_with_tag("M.K.");
    both.replace(S3M_TAG_OFFSET, 4, "SCRM");
    EXPECT_EQ(identify(both), ModuleFormat::S3M);
}

TEST(IdentifyModule, FilesThatAreNeither) {
    std::string xm = "Extended Module: synthetic" + std::string(2000, '\0');
    EXPECT_EQ(identify(xm), ModuleFormat::UNKNOWN);
    EXPECT_EQ(identify(std::string(5000, 'x')), ModuleFormat::UNKNOWN);
    EXPECT_EQ(identify(""), ModuleFormat::UNKNOWN);
    // "SCRM" one byte off, and a MOD tag at the wrong place.
    std::string off = std::string(45, ' ') + "SCRM" + std::string(1030, ' ') + "M.K.";
    // 45 + 4 + 1030 puts M.K. at byte 1079, one byte before the MOD tag offset the test name
    // gives.
    EXPECT_EQ(identify(off), ModuleFormat::UNKNOWN);
}

// 48 bytes is enough for the S3M tag and 47 is not. A 1083-byte head lacks the last tag byte, yet
// TDZ3 still reads as MOD while 6CHN does not.
TEST(IdentifyModule, ShortFilesMatchOnlyWhatTheyHold) {
    std::string s3m_head = make_s3m().substr(0, 48);
    EXPECT_EQ(identify(s3m_head), ModuleFormat::S3M);
    EXPECT_EQ(identify(s3m_head.substr(0, 47)), ModuleFormat::UNKNOWN);
    EXPECT_EQ(identify(head_with_tag("6CHN").substr(0, 1083)), ModuleFormat::UNKNOWN);
    EXPECT_EQ(identify(head_with_tag("TDZ3").substr(0, 1083)), ModuleFormat::MOD);
}

struct NormaliseCase {
    const char* tag;
    int channels;
    const char* player_tag;
};

// Tags whose channel count can't be read give 0 and become M.K., while readable tags stay as they
// are.
TEST(NormaliseModTag, TagsThePlayerReadsWithTheSameLayout) {
    const NormaliseCase cases[] = {
        {"M.K.", 4, "M.K."}, {"M!K!", 4, "M!K!"},  {"FLT4", 4, "FLT4"}, {"OCTA", 8, "OCTA"},
        {"6CHN", 6, "6CHN"}, {"16CH", 16, "16CH"}, {"TDZ1", 1, "TDZ1"}, {"TDZ2", 2, "TDZ2"},
        {"TDZ3", 3, "TDZ3"}, {"TDZ4", 4, "TDZ4"},  {"TDZ9", 9, "TDZ9"}, {"xCHN", 0, "M.K."},
        {"0CHN", 0, "M.K."}, {"00CH", 0, "M.K."},  {"A1CH", 0, "M.K."}, {"TDZx", 0, "M.K."},
    };
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.tag);
        uint8_t tag[4];
        std::memcpy(tag, c.tag, 4);
        EXPECT_EQ(mod_tag_channels(tag), c.channels);
        normalise_mod_tag(tag);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(tag), 4), c.player_tag);
    }
}

} // namespace
