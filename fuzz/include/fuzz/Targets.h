// The fuzz targets: each takes one input of outside bytes the game reads (a save file, the settings store,
// a scene file, a driver script) and puts it through the real reader. A target returns 0; it aborts when
// the reader breaks a promise of its own (a sound document that does not round-trip, say), so the fuzzer
// keeps that input as a crash.
//
// `make fuzz` builds each as a libFuzzer binary (clang, with AddressSanitizer and UBSan) and runs it for a
// while; the inputs that crashed are kept under fuzz/regressions/<target>/ and `make test` runs them all,
// with the seed corpus, through test_fuzz_regressions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace purrfall::fuzz {

using TargetFunction = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // the folder under fuzz/corpus and fuzz/regressions
    TargetFunction run;
};

int SaveFileText(const std::uint8_t* data, std::size_t size);
int SettingsStoreFile(const std::uint8_t* data, std::size_t size);
int SceneFile(const std::uint8_t* data, std::size_t size);
int DriverScript(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets();

}  // namespace purrfall::fuzz
