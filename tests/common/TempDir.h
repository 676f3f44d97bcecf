#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testutil {

// A parameterised test's name ("Case/3") would make the prefix a path into a folder that
// need not exist: the folder's name keeps it as one word.
inline std::string FolderName(std::string prefix) {
    for (char& c : prefix)
        if (c == '/')
            c = '_';
    return prefix;
}

// A folder of this test's own under the system's temporary folder, unique to this run
// ("joyride-tour-Ab3xQ9"), so that two test runs on one machine never share files. Removed
// when it goes unless kept (pictures left for a look).
class TempDir {
public:
    explicit TempDir(const std::string& prefix, bool keep = false) : keep_(keep) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (FolderName(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder " + pattern);
        path_ = pattern;
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        if (!keep_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    bool keep_;
};

// A fresh unique folder that stays after the test, for pictures to look at; its name is
// printed by the caller.
inline std::filesystem::path KeptTempDir(const std::string& prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (FolderName(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder " + pattern);
    return pattern;
}

}  // namespace testutil
