#include "platform/dos.h"

#include "platform/pc.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace {

// The one entry of directory whose name equals name in any letter case, if any.
std::string find_name_any_case(const char* directory, const char* name) {
    std::string found;
    DIR* dir = opendir(directory);
    if (dir == nullptr) {
        return found;
    }
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) == 0) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

FILE* open_regular_file(const char* name) {
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EACCES; // DOS refuses to open a directory as a file
        return nullptr;
    }
    return file;
}

} // namespace

bool dos_file_present(const char* directory, const char* name) {
    return !find_name_any_case(directory, name).empty();
}

int dos_error_from_errno(int error) {
    switch (error) {
        case ENOENT: return DOS_FILE_NOT_FOUND;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return DOS_PATH_NOT_FOUND;
        case EMFILE:
        case ENFILE: return DOS_TOO_MANY_OPEN_FILES;
        case EACCES:
        case EPERM:
        case EISDIR: return DOS_ACCESS_DENIED;
        default: return DOS_READ_ERROR;
    }
}

FILE* dos_open_read(const char* name, int* dos_error) {
    FILE* file = open_regular_file(name);
    int error = errno;
    if (file == nullptr && error == ENOENT && std::strchr(name, '/') == nullptr) {
        std::string other = find_name_any_case(".", name);
        if (!other.empty()) {
            file = open_regular_file(other.c_str());
            error = errno;
        }
    }
    if (file == nullptr) {
        *dos_error = dos_error_from_errno(error);
        pc_trace(std::string("open ") + name + " error " + std::to_string(*dos_error));
        return nullptr;
    }
    *dos_error = 0;
    pc_trace(std::string("open ") + name);
    return file;
}

void dos_close(FILE* file) {
    if (file != nullptr) {
        std::fclose(file);
        pc_trace("close");
    }
}

void fatal_runtime_error_at(int error_number, const char* file, int line) {
    // The location stands for a code address: a segment from the source file's
    // name and an offset from the line, so that each call site reports its own.
    const char* base = std::strrchr(file, '/');
    base = base != nullptr ? base + 1 : file;
    unsigned segment = 0;
    for (const char* p = base; *p != '\0'; p++) {
        segment = (segment * 31u + static_cast<unsigned char>(*p)) & 0xFFFFu;
    }
    char report[64];
    std::snprintf(report, sizeof report, "Runtime error %03d at %04X:%04X.\r\n",
                  error_number % 1000, segment, static_cast<unsigned>(line) & 0xFFFFu);
    pc_write_stdout(report);
    pc_exit(error_number);
}
