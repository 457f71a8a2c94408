# The two set-up commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup configure bench clean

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

# Benchmarks on a generated register (see README, "Benchmarks"); the database is made once.
BENCH_DB ?= $(BUILD)/bench/register.db
BENCH_SUBSCRIBERS ?= 200000

bench: build
	@if [ ! -f $(BENCH_DB) ]; then mkdir -p $(dir $(BENCH_DB)) && \
	  $(BUILD)/bin/opsdesk-datagen --subscribers $(BENCH_SUBSCRIBERS) --out $(BENCH_DB); fi
	$(BUILD)/bin/opsdesk-bench --db $(BENCH_DB) --results bench/results

clean:
	rm -rf $(BUILD)
