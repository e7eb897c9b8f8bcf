# Lumeno: the two commands a new machine needs are `make run` and `make test`.
BUILD ?= build
GENERATOR := -G Ninja
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# ON turns compiler warnings into errors, as CI builds: `make test WERROR=ON`.
WERROR ?= OFF

.PHONY: run test bench fuzz build-fuzz clean deps deps-ci configure build build-sanitize test-sanitize build-clang test-clang \
	check format-check check-layers

# GCC 12's flow analysis sees through the sanitizers' instrumentation badly and reports
# std::variant members as maybe uninitialized; the plain build keeps that warning.
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
SANITIZE_WARNINGS := -Wno-maybe-uninitialized
# -O1 as the sanitizers advise, and line tables only: the reports keep their functions and lines,
# and the tree builds in two thirds of the time full debug information takes.
SANITIZE_OPTIMIZE := -O1 -g1 -DNDEBUG
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

deps:
	@scripts/install-deps

deps-ci:
	@scripts/install-deps --ci

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) -DLUMENO_WERROR=$(WERROR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/lumeno $(ARGS)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a tree of their own.
# It builds with precompiled headers, which GCC's plain build goes without: at -O1 GCC does not
# run the range analysis whose warnings a precompiled header lets out of the library headers.
build-sanitize: deps
	@cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMENO_PCH=ON \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_OPTIMIZE)" \
		-DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS) $(SANITIZE_WARNINGS)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build build-asan -j $(JOBS)

test-sanitize: build-sanitize
	@cd build-asan && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole tree again with clang, in a tree of its own, warnings as errors: what one compiler
# accepts the other must too.
build-clang: deps-ci
	@cmake -S . -B build-clang $(GENERATOR) -DCMAKE_CXX_COMPILER=clang++ -DLUMENO_WERROR=ON >/dev/null
	@cmake --build build-clang -j $(JOBS)

test-clang: build-clang
	@cd build-clang && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The quick checks CI runs before building: formatting and the layers' include rules.
check: format-check check-layers

format-check: deps-ci
	@find src tests bench tools fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z | \
		xargs -0 -r clang-format --dry-run --Werror

check-layers: deps-ci
	@scripts/check-layers

bench:
	@scripts/install-deps --bench
	@cmake -S . -B $(BUILD) $(GENERATOR) -DLUMENO_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lumeno-bench
	@$(BUILD)/bench/lumeno-bench $(BENCH_ARGS)

# Each target runs for FUZZ_SECONDS. Its new inputs go to build-fuzz/corpus/<target>, an input
# that fails to build-fuzz/crash-* (or timeout-*, oom-*). The photo decoder also starts from the
# seeds its build writes, and its inputs may grow to 64 KB, room for a progressive JPEG's many
# scans. A decode may take all the memory the decoder's limits allow (100 megapixels), more than
# libFuzzer's default of 2 GB under ASan.
FUZZ_SECONDS ?= 60
FUZZ_ENV := LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 QT_QPA_PLATFORM=offscreen
# CI builds the targets without running them, so that they keep up with the code they call.
build-fuzz:
	@scripts/install-deps --fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz $(GENERATOR) -DLUMENO_FUZZ=ON >/dev/null
	@cmake --build build-fuzz --target settings-fuzzer photo-decoder-fuzzer -j $(JOBS)

fuzz: build-fuzz
	@mkdir -p build-fuzz/corpus/settings build-fuzz/corpus/photo-decoder
	@build-fuzz/fuzz/settings-fuzzer -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build-fuzz/ \
		-dict=fuzz/settings.dict build-fuzz/corpus/settings
	@$(FUZZ_ENV) build-fuzz/fuzz/photo-decoder-fuzzer -max_total_time=$(FUZZ_SECONDS) -timeout=30 -rss_limit_mb=4096 \
		-max_len=65536 -artifact_prefix=build-fuzz/ -dict=fuzz/photo.dict build-fuzz/corpus/photo-decoder build-fuzz/fuzz/photo-decoder-seeds

clean:
	@rm -rf build build-*

# The raster and picture layers and their tests, built for 64-bit ARM by Debian's cross compiler
# and run under qemu-user; run by hand.
.PHONY: test-arm64
test-arm64:
	@scripts/install-deps --arm64
	@cmake -S cross -B build-arm64 $(GENERATOR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cross/aarch64-linux-gnu.cmake >/dev/null
	@cmake --build build-arm64 -j $(JOBS)
	@cd build-arm64 && ctest --output-on-failure -j $(JOBS)

# `make install PREFIX=P`: the programs, their art and photo, the desktop entry, icons and
# metadata under P in the usual layout (DESTDIR, when set, goes in front, as for packagers).
PREFIX ?= /usr/local
.PHONY: install package test-package
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package, $(BUILD)/lumeno_<version>_<architecture>.deb, installing under /usr.
package: build
	@cd $(BUILD) && cpack -G DEB

# The package installed with apt-get in a fresh Debian 12 and started there; run by hand, as root.
test-package: package
	@scripts/install-deps --package
	@scripts/test-package $(BUILD)
