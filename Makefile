# The two commands of the README. Everything else is plain CMake presets (see README.md).
.PHONY: play test fuzz soak deps release dev clean format

JOBS ?= $(shell nproc)

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

play: release
	@scripts/play build/release

test: dev
	@ctest --preset dev -j $(JOBS)

# Every fuzz target for FUZZ_TIME seconds (default 60) in the clang fuzz preset (scripts/fuzz).
fuzz: deps
	@FUZZ_TIME=$(or $(FUZZ_TIME),60) scripts/fuzz

# Ten minutes of game time with the director at its limit of 150 fighters, on the null RHI and on
# OpenGL: errors, resident size and objects over the run (scripts/soak).
soak: release
	@scripts/soak build/release

# Formats every C++ file under version control with the tree's .clang-format.
format:
	@git ls-files '*.cpp' '*.h' '*.inl' | xargs clang-format -i

clean:
	rm -rf build
