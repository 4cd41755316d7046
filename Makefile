# Thin front door to CMake: `make run` starts the calculator, `make test` runs every test.
.PHONY: all deps configure build run test soak install package bench asan-test tsan-test fuzz clean

# Every core builds and tests at once.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# make test keeps the quick loop quick: the random-key soak runs 50,000 keys there, and its
# full million in make soak (and in CI).
KALVEX_SOAK_KEYS ?= 50000
export KALVEX_SOAK_KEYS

all: build

# The Debian packages, then our own lean SDL2 (KALVEX_SYSTEM_SDL=1 uses Debian's instead).
deps:
	@scripts/install-deps.sh
	@scripts/build-sdl.sh

# Configured once; after that the build itself notices a changed CMakeLists.txt.
configure: deps
	@[ -f build/build.ninja ] && [ build/CMakeCache.txt -nt CMakePresets.json ] || cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

run: build
	./build/kalvex

test: build
	@ctest --preset default -j $(JOBS)

soak: build
	@KALVEX_SOAK_KEYS=1000000 ctest --preset default -L soak

# PREFIX defaults to /usr/local; DESTDIR stages the tree elsewhere.
PREFIX ?= /usr/local
install: build
	@cmake --install build --prefix $(PREFIX)

# A Debian package of the same files under /usr: build/kalvex-se_VERSION_ARCH.deb, for
# `apt install ./build/kalvex-se_*.deb`.
package: build
	@cmake --build --preset default --target package

bench: deps
	@cmake --preset bench > /dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./build-bench/bench/kalvex-bench
	@bench/startup-vs-peers.sh build-bench

asan-test: deps
	@cmake --preset asan > /dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan-test: deps
	@cmake --preset tsan > /dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS) -L threads

# Each fuzz target runs FUZZ_SECONDS on a copy of its corpus kept in the repository.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for t in keys state_file tokens; do \
	  mkdir -p build-fuzz/corpus/$$t && cp -n fuzz/corpus/$$t/* build-fuzz/corpus/$$t/ 2>/dev/null; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  ./build-fuzz/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build-fuzz/ \
	    build-fuzz/corpus/$$t fuzz/corpus/$$t > build-fuzz/fuzz_$$t.log 2>&1 \
	    || { tail -60 build-fuzz/fuzz_$$t.log; exit 1; }; \
	  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units)" build-fuzz/fuzz_$$t.log; \
	done

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
