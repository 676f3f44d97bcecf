#pragma once

#include <vector>

#include "engine/render/QualitySettings.h"

namespace content {

// The quality level a desktop window starts at when --quality does not pick one.
inline constexpr int kDesktopQualityLevel = 5;

// What each quality level draws, lowest first (index = level, 0 to 5).
std::vector<engine::QualityLevel> QualityLevels();

}  // namespace content
