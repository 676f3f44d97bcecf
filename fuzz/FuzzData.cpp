// One libFuzzer program per reader (the save, each data asset), chosen at build time by
// JOYRIDE_FUZZ_TARGET. A bad outcome prints what was wrong and aborts, so that libFuzzer keeps
// the input as a crash.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/fuzz/DataFuzz.h"

namespace {

tools::DataFuzz& Fuzz() {
    // libFuzzer calls in one process over and over: set up the content once.
    static tools::DataFuzz fuzz(
        [] {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "joyride-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr)
                ::abort();
            return std::filesystem::path(pattern);
        }(),
        JOYRIDE_SOURCE_DIR "/content/data");
    return fuzz;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = Fuzz().Run(tools::FuzzTarget::JOYRIDE_FUZZ_TARGET,
                                           {reinterpret_cast<const char*>(data), size});
    if (!problem.empty()) {
        std::fprintf(stderr, "bad outcome: %s\n", problem.c_str());
        ::abort();
    }
    return 0;
}
