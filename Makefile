# Purrfall: `make run` plays the game, `make test` runs the tests. Each target installs what is missing,
# configures and builds as needed.
JOBS ?= $(shell nproc)
BUILD := build
PREFIX ?= /usr/local

.PHONY: deps configure build run test bench install clean format

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake --preset release

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/purrfall $(ARGS)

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

clean:
	rm -rf $(BUILD)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
