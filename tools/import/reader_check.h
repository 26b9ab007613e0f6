// The proof of a written body: the reader's own interpreter draws it over a
// canvas of zero bytes and over one of 0xFF bytes, from a cursor left at the
// start-up position and from one an earlier picture left elsewhere; every
// cell a view shows must look as meant both times, and the drawing must end
// on the row the writer counted.
#pragma once

#include "tools/import/dialect_writer.h"

#include <string>

// "" when the reader draws the picture as meant; otherwise the first
// difference.
std::string check_with_reader(const DialectPicture& picture);
