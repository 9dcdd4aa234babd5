// Every input the fuzzers found crashing (fuzz/regressions/<target>/) and every seed of their corpus
// (fuzz/corpus/<target>/) through its target again: each must come back without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/Targets.h"

namespace purrfall::fuzz {
namespace {

TEST(FuzzRegressions, EveryKeptInputRunsCleanThroughItsTarget) {
    int inputs = 0;
    for (const Target& target : Targets()) {
        for (const char* kind : {"corpus", "regressions"}) {
            const std::filesystem::path folder = std::filesystem::path(FUZZ_DIR) / kind / target.name;
            if (!std::filesystem::is_directory(folder)) continue;
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
                SCOPED_TRACE(entry.path().string());
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream bytes;
                bytes << in.rdbuf();
                const std::string input = bytes.str();
                EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
                ++inputs;
            }
        }
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace purrfall::fuzz
