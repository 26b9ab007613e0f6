// Small tracker modules made in memory for the music tests and benchmarks.
#pragma once

#include <string>
#include <string_view>

// A MOD with tag at offset 1080: one pattern of channels channels, a
// square-wave sample, and a note on every channel every fourth row.
std::string make_mod(std::string_view tag, int channels);
// An S3M of two channels with one square-wave sample and the same notes.
std::string make_s3m();
