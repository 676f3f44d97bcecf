#pragma once

#include <filesystem>
#include <string>

namespace app {

// Makes sure the data folder can hold the save before the game starts: it is created if it is
// missing; otherwise it must be a folder that can be listed and written, with room for a file.
// Returns why not (one line, without the folder's name), or an empty string. Leaves nothing
// behind either way.
std::string CheckDataFolder(const std::filesystem::path& folder);

}  // namespace app
