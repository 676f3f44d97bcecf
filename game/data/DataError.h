#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A broken data asset, reported at load time. The message names the file, the field path and
// the bad value: `missions_a.json: carLevels[3].breakInStep: 7 is not a BreakInStepType`.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace game
