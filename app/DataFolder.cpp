#include "app/DataFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string Errno(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

// Writes and syncs a small file and removes it again: the only sure test of a read-only mount, a
// full disk or a folder the user may not write (permission bits say nothing to root).
std::string ProbeWrite(const fs::path& folder) {
    // One fixed name: a run killed right here leaves one stray file, never a pile of them.
    const fs::path probe = folder / ".joyride-write-check";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Errno("cannot be written");
    // Larger than one block, so that a full disk says so here and not at the first save.
    static const char block[8192] = {};
    std::string problem;
    std::size_t written = 0;
    while (problem.empty() && written < sizeof block) {
        const ssize_t n = ::write(fd, block + written, sizeof block - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            problem = Errno("cannot be written");
        else
            written += static_cast<std::size_t>(n);
    }
    if (problem.empty() && ::fsync(fd) != 0)
        problem = Errno("cannot be written");
    ::close(fd);
    ::unlink(probe.c_str());
    return problem;
}

}  // namespace

std::string CheckDataFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        fs::create_directories(folder, ec);
        if (ec)
            return "cannot be created (" + ec.message() + ")";
    } else if (!fs::is_directory(status)) {
        return "is not a folder";
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return Errno("cannot be read");
    ::closedir(dir);
    return ProbeWrite(folder);
}

}  // namespace app
