// The end-to-end tests' issue: one short article, one picture if asked for,
// and a real tune.
#pragma once

#include <string>

std::string make_issue(const char* name, bool pictures);

// The reader with its sound written to audio.raw, in real time.
extern const std::string PLAYER;
