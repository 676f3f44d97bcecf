#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

namespace detail {

inline void FormatInto(std::ostringstream& out, std::string_view pattern) {
    out << pattern;
}

template <class First, class... Rest>
void FormatInto(std::ostringstream& out, std::string_view pattern, const First& first,
                const Rest&... rest) {
    const std::size_t slot = pattern.find("{}");
    if (slot == std::string_view::npos) {
        out << pattern;
        return;
    }
    out << pattern.substr(0, slot) << first;
    FormatInto(out, pattern.substr(slot + 2), rest...);
}

}  // namespace detail

// Replaces each "{}" in the pattern, in order, with the next argument as `operator<<` prints
// it. Surplus arguments are dropped and surplus "{}" stay as they are.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    std::ostringstream out;
    detail::FormatInto(out, pattern, args...);
    return out.str();
}

}  // namespace engine
