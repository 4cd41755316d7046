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

# The benchmarks, then whole programs beside their peers: the window's start beside xcalc's,
# and kalvex-keys --batch beside a spreadsheet and qalc (scripts/install-bench-deps.sh
# installs those two).
bench: deps
	@scripts/install-bench-deps.sh
	@cmake --preset bench > /dev/null
	@cmake --build --preset bench -j $(JOBS)
	@./build-bench/bench/kalvex-bench
	@bench/startup-vs-peers.sh build-bench
	@bench/batch-vs-peers.sh build-bench

asan-test: deps
	@cmake --preset asan > /dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

tsan-test: deps
	@cmake --preset tsan > /dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@ctest --preset tsan -j $(JOBS) -L threads

# Each fuzz target works on one corpus, a copy of the one kept in the repository, in two
# builds. The build with coverage alone explores for three quarters of FUZZ_SECONDS, many
# times faster than a sanitized one; then the AddressSanitizer + UndefinedBehaviorSanitizer
# build runs every input the corpus holds (the repository's and each one found just now)
# and goes on fuzzing for the last quarter. Inputs stop at the length a target reads (the
# key sequence's limit, the state file's 680 bytes), so that every run is a real one; a tape
# is cut at 8 kB (a few hundred lines: more lines only repeat what those exercise).
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake --preset fuzz-coverage > /dev/null
	@cmake --build --preset fuzz-coverage -j $(JOBS)
	@cmake --preset fuzz > /dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@for t in keys state_file tokens paste tape user_dirs job_index; do \
	  case $$t in keys) limit=-max_len=200;; state_file) limit=-max_len=680;; paste) limit=-max_len=4200;; \
	    tape) limit=-max_len=8192;; user_dirs) limit=-max_len=4096;; job_index) limit=-max_len=8192;; *) limit=;; esac; \
	  mkdir -p build-fuzz/corpus/$$t && cp -n fuzz/corpus/$$t/* build-fuzz/corpus/$$t/ 2>/dev/null; \
	  for build in coverage sanitized; do \
	    if [ $$build = coverage ]; then dir=build-fuzz-coverage; seconds=$$(( $(FUZZ_SECONDS) * 3 / 4 )); \
	    else dir=build-fuzz; seconds=$$(( $(FUZZ_SECONDS) - $(FUZZ_SECONDS) * 3 / 4 )); fi; \
	    echo "fuzzing $$t for $$seconds s ($$build)"; \
	    ./$$dir/fuzz/fuzz_$$t -max_total_time=$$seconds $$limit -print_final_stats=1 -artifact_prefix=$$dir/ \
	      build-fuzz/corpus/$$t > $$dir/fuzz_$$t.log 2>&1 \
	      || { tail -60 $$dir/fuzz_$$t.log; exit 1; }; \
	    grep -E "^(#[0-9]+.*(INITED|DONE)|stat::number_of_executed_units)" $$dir/fuzz_$$t.log; \
	  done; \
	done

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz build-fuzz-coverage
