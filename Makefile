# Thin front door over CMake. `make play` and `make test` set everything up first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

.PHONY: all deps build play test sanitize fuzz bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j$(JOBS)

play: build
	cd $(BUILD_DIR) && ./tarvoth

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVOTH_SANITIZE=ON -DTARVOTH_BENCH=OFF
	cmake --build build-asan -j$(JOBS)
	cd build-asan && ctest --output-on-failure -j$(JOBS)

# Each libFuzzer target for FUZZ_SECONDS seconds.
fuzz: deps
	bash scripts/run-fuzz.sh $(FUZZ_SECONDS)

bench: build
	$(BUILD_DIR)/bench/tarvoth-bench --benchmark_min_time=0.2

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz
