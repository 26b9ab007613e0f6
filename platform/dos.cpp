#include "platform/dos.h"

#include "platform/frontend.h"
#include "platform/pc.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Each block read is a DOS call, and DOS looked for Ctrl-C on every call: a
// signal to end the program acts within one block, however large the file.
ssize_t read_block(void* cookie, char* buffer, size_t size) {
    frontend_poll_keys();
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    ssize_t n;
    do
        n = read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    return n;
}

int close_file(void* cookie) {
    return close(static_cast<int>(reinterpret_cast<intptr_t>(cookie)));
}

// Only regular files: a FIFO would block the open or the reads for good, a
// device such as /dev/zero never ends, and DOS refuses a directory. Refused
// as access denied, without opening what stat already shows to be none.
FILE* open_regular_file(const char* name) {
    struct stat info {};
    if (stat(name, &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EACCES;
        return nullptr;
    }
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) { // replaced since the stat
        close(fd);
        errno = EACCES;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    cookie_io_functions_t io{};
    io.read = read_block;
    // The offset is off64_t in glibc and off_t in musl (Emscripten).
    io.seek = [](void* cookie, auto* offset, int whence) -> int {
        off_t at = lseek(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), *offset, whence);
        if (at < 0) return -1;
        *offset = at;
        return 0;
    };
    io.close = close_file;
    FILE* file = fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), "rb", io);
    if (file == nullptr) close(fd);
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
    frontend_fetch_file(name);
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
