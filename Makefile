# Lumeno: the two commands a new machine needs are `make run` and `make test`.
BUILD ?= build
GENERATOR := -G Ninja
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test bench fuzz clean deps configure build test-sanitize

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/lumeno $(ARGS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-deps --bench
	@cmake -S . -B $(BUILD) $(GENERATOR) -DLUMENO_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lumeno-bench
	@$(BUILD)/bench/lumeno-bench $(BENCH_ARGS)

clean:
	@rm -rf build build-*
