// The DOS services the program uses besides the screen: opening data files by
// name in the current directory, and the run-time library's fatal error report.
#pragma once

#include <cstdint>
#include <cstdio>

// DOS error numbers, as the run-time library reports them.
constexpr int DOS_FILE_NOT_FOUND = 2;
constexpr int DOS_PATH_NOT_FOUND = 3;
constexpr int DOS_TOO_MANY_OPEN_FILES = 4;
constexpr int DOS_ACCESS_DENIED = 5;
constexpr int DOS_READ_ERROR = 100;
constexpr int DOS_HEAP_OVERFLOW = 203;

// Opens a file of the current directory for buffered reading: the exact name
// first, then the one name that matches it in any letter case. Returns null and
// sets *dos_error when it cannot be opened.
FILE* dos_open_read(const char* name, int* dos_error);
void dos_close(FILE* file);
// Whether directory holds an entry named name in any letter case; nothing traced.
bool dos_file_present(const char* directory, const char* name);
int dos_error_from_errno(int error);

// "Runtime error NNN at SSSS:OOOO." on standard output, then the program ends
// with the error number as its exit code. Nothing is cleaned up first.
[[noreturn]] void fatal_runtime_error_at(int error_number, const char* file, int line);
#define fatal_runtime_error(error_number) fatal_runtime_error_at((error_number), __FILE__, __LINE__)
