# Thin front door to CMake: `make run` starts the calculator, `make test` runs every test.
.PHONY: all deps configure build run test bench asan-test tsan-test clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset default > /dev/null

build: configure
	@cmake --build --preset default

run: build
	./build/kalvex

test: build
	@ctest --preset default -j2

bench: deps
	@cmake --preset bench > /dev/null
	@cmake --build --preset bench
	@./build-bench/bench/kalvex-bench

asan-test: deps
	@cmake --preset asan > /dev/null
	@cmake --build --preset asan
	@ctest --preset asan -j2

tsan-test: deps
	@cmake --preset tsan > /dev/null
	@cmake --build --preset tsan
	@ctest --preset tsan -j2 -L threads

clean:
	rm -rf build build-asan build-tsan build-bench
