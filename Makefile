# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup configure bench clean sanitize format fuzz

setup:
	@bash scripts/setup.sh

configure: setup
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/opsdesk

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Formats every C++ file as .clang-format asks (CI refuses files that differ).
format: setup
	@bash scripts/check-format.sh --fix

# Benchmarks on a generated register (see README, "Benchmarks"); the database is made once.
BENCH_DB ?= $(BUILD)/bench/register.db
BENCH_SUBSCRIBERS ?= 200000

bench: build
	@if [ ! -f $(BENCH_DB) ]; then mkdir -p $(dir $(BENCH_DB)) && \
	  $(BUILD)/bin/opsdesk-datagen --subscribers $(BENCH_SUBSCRIBERS) --out $(BENCH_DB); fi
	$(BUILD)/bin/opsdesk-bench --db $(BENCH_DB) --results bench/results

# The whole suite under AddressSanitizer and UBSan, in a build folder of its own (not part of `make test`).
# Any finding fails the run.
ASAN_BUILD ?= build-asan
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined

sanitize: setup
	@if [ ! -f $(ASAN_BUILD)/build.ninja ]; then cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$(SANITIZE_FLAGS)"; fi
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# One fuzz target for a while: `make fuzz FUZZER=<name> FUZZ_SECONDS=300` (see README, "Fuzzing").
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz: setup
	@if [ -z "$(FUZZER)" ]; then echo "name a target: make fuzz FUZZER=<name>"; exit 2; fi
	@if [ ! -f $(FUZZ_BUILD)/build.ninja ]; then CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOPSDESK_FUZZ=ON -DOPSDESK_PCH=OFF; fi
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZER)
	@mkdir -p $(FUZZ_BUILD)/fuzz/corpus/$(FUZZER)
	cd $(FUZZ_BUILD)/fuzz && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=verify_asan_link_order=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/fuzz-lsan.supp \
	  ./$(FUZZER) -max_total_time=$(FUZZ_SECONDS) \
	  corpus/$(FUZZER) $$(cat $(FUZZER).seeds)
