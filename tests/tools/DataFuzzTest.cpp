#include "tools/fuzz/DataFuzz.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "content/GameContent.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shipped file of each reader (both mission groups for the missions), and for the save the
// saves kept as seeds beside the fuzzers.
std::vector<std::string> Seeds(FuzzTarget target) {
    std::vector<std::string> seeds;
    if (target == FuzzTarget::Prefs) {
        for (const auto& entry :
             fs::directory_iterator(fs::path(JOYRIDE_SOURCE_DIR) / "fuzz/seeds/prefs"))
            seeds.push_back(ReadFile(entry.path()));
    } else if (target == FuzzTarget::Missions) {
        for (const char* name : {"missions_a.json", "missions_b.json"})
            seeds.push_back(ReadFile(fs::path(content::DefaultDataDir()) / name));
    } else {
        seeds.push_back(ReadFile(fs::path(content::DefaultDataDir()) / FuzzFileName(target)));
    }
    return seeds;
}

// Every seed is itself read without a word: the fuzzing starts from good files.
TEST(DataFuzz, TheShippedFilesAndSeedSavesRead) {
    const testutil::TempDir scratch("joyride-fuzz-seeds");
    DataFuzz fuzz(scratch.path(), content::DefaultDataDir());
    for (FuzzTarget target : kFuzzTargets) {
        for (const std::string& seed : Seeds(target))
            EXPECT_EQ(fuzz.Run(target, seed), "") << FuzzTargetName(target);
    }
}

// A short, repeatable fuzz pass: a few hundred mutations of each seed, each of which must be read
// or refused with the clear error. The long run is `./run fuzz`.
TEST(DataFuzz, MutatedFilesAreReadOrRefusedClearly) {
    const testutil::TempDir scratch("joyride-fuzz-pass");
    DataFuzz fuzz(scratch.path(), content::DefaultDataDir());
    std::mt19937_64 random(20270101);
    for (FuzzTarget target : kFuzzTargets) {
        const std::vector<std::string> seeds = Seeds(target);
        const int rounds = 350;
        int failures = 0;
        for (int i = 0; i < rounds && failures < 5; ++i) {
            const std::string input =
                Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], random);
            const std::string problem = fuzz.Run(target, input);
            if (!problem.empty()) {
                ++failures;
                ADD_FAILURE() << FuzzTargetName(target) << " input " << i << ": " << problem
                              << "\ninput: " << input.substr(0, 300);
            }
        }
    }
}

}  // namespace
}  // namespace tools
