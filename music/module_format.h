// Telling a tune file's format from its first bytes, before the player sees it.
#pragma once

#include <cstddef>
#include <cstdint>

// The bytes a tune's format is told from.
constexpr size_t MODULE_HEAD_BYTES = 1084;
constexpr size_t MOD_TAG_OFFSET = 1080;
constexpr size_t S3M_TAG_OFFSET = 44;

enum class ModuleFormat : uint8_t { UNKNOWN, S3M, MOD };

// head holds the file's first head_bytes bytes (fewer when the file is short;
// missing bytes match nothing).
ModuleFormat identify_module(const uint8_t* head, size_t head_bytes);

// The channel count a MOD's tag at offset 1080 gives, 0 when it names none
// that can be read.
int mod_tag_channels(const uint8_t tag[4]);

// The channels a tune of format plays on, from its first bytes (a MOD's tag
// normalised already): a sound card needs a voice for each.
int module_channels(ModuleFormat format, const uint8_t* head, size_t head_bytes);

// Rewrites the tag of an identified MOD in place into one the player reads:
// a tag with no readable channel count ("xCHN", "0CHN", "A1CH", "TDZx")
// becomes the four-channel "M.K."; the others stay as they are.
void normalise_mod_tag(uint8_t tag[4]);
