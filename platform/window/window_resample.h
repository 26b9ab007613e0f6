// A picture scaled smoothly to another size: each pixel the average of the
// source pixels it covers, weighted by how much of each (an area average,
// which keeps thin lines and the dots of small glyphs as shades where the
// nearest neighbour would drop them).
#pragma once

#include <cstdint>
#include <vector>

// from: from_width x from_height RGB pixels (3 bytes each, rows packed);
// *to becomes to_width x to_height RGB pixels.
void resample_rgb(const uint8_t* from, int from_width, int from_height, std::vector<uint8_t>* to,
                  int to_width, int to_height);
