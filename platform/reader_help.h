// What `lucidawn --help` prints: the terminal edition's usage, which the
// browser page also shows when its address asks for it.
#pragma once

#include <string>

std::string reader_help_text();
