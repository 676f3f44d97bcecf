#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace testutil {

// A move recorded frame by frame (one row of floats per frame), compared exactly with the
// figures of a run known to be right. On a mismatch the failure prints the whole run as a
// literal to compare with (9 significant digits give back every float exactly).
using FrameRows = std::vector<std::vector<float>>;

inline std::string RowsLiteral(const FrameRows& rows) {
    std::string out = "{\n";
    char buffer[32];
    for (const std::vector<float>& row : rows) {
        out += "    {";
        for (std::size_t i = 0; i < row.size(); ++i) {
            std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(row[i]));
            const std::string number = buffer;
            out += i ? ", " : "";
            out += number;
            // A float literal needs a point or an exponent.
            if (number.find_first_of(".e") == std::string::npos)
                out += ".0";
            out += 'f';
        }
        out += "},\n";
    }
    out += "}";
    return out;
}

inline void ExpectFrames(const FrameRows& got, const FrameRows& pinned) {
    EXPECT_TRUE(got == pinned) << "the run, frame by frame:\n" << RowsLiteral(got);
}

}  // namespace testutil
