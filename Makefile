# Purrfall: `make run` plays the game, `make test` runs the tests. Each target installs what is missing,
# configures and builds as needed.
JOBS ?= $(shell nproc)
BUILD := build
PREFIX ?= /usr/local

PLAY := $(BUILD)/play

.PHONY: deps test-deps configure build play run test bench fuzz install clean format

# What building and playing needs; test-deps adds the tests', the benchmarks' and the server's.
deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --test

$(BUILD)/build.ninja: | test-deps
	cmake --preset release

configure: test-deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The game alone (no tests, benchmarks or server) in build/play: all that `make run` and scripts/run need.
$(PLAY)/build.ninja: | deps
	cmake --preset play

play: deps $(PLAY)/build.ninja
	cmake --build $(PLAY) -j $(JOBS) --target purrfall

run: play
	./$(PLAY)/purrfall $(ARGS)

test: build
	ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# The advert network's callbacks and the game's frame under ThreadSanitizer (build/tsan).
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ctest --preset tsan

bench: build
	@scripts/run-benchmarks $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# libFuzzer targets (clang, AddressSanitizer, UBSan) in build/libfuzzer, each run for FUZZ_SECONDS; the inputs
# that crash are kept in fuzz/regressions/<target>/, which `make test` runs again. Not part of `make test`.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= save_file settings_store scene_file driver_script
fuzz:
	@scripts/install-deps --fuzz
	@[ -f $(BUILD)/libfuzzer/build.ninja ] || CC=clang-14 CXX=clang++-14 cmake -S . -B $(BUILD)/libfuzzer -G Ninja \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPURRFALL_FUZZ=ON -DPURRFALL_TESTS=OFF \
		-DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
	cmake --build $(BUILD)/libfuzzer -j $(JOBS) --target purrfall_fuzzers
	@scripts/run-fuzzers $(BUILD)/libfuzzer $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD)

# clang-format 14 (Debian 12's) is the one the check reads the style with.
CLANG_FORMAT ?= $(shell command -v clang-format-14 || command -v clang-format)
format:
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) -i

check-format:
	@CLANG_FORMAT=$(CLANG_FORMAT) scripts/check-format
