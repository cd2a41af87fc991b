# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

# A player's build: the game alone, no test tooling needed or installed.
PLAYER_OPTIONS = -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_E2E_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF
# A developer's build: everything, tests included.
DEVELOPER_OPTIONS = -DLUMO_BUILD_TESTS=ON -DLUMO_BUILD_E2E_TESTS=ON -DLUMO_BUILD_BENCHMARKS=ON

.PHONY: deps test-deps configure build run test test-sanitize bench clean

deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

configure: test-deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEVELOPER_OPTIONS) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(PLAYER_OPTIONS) > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target pegwick
	cd $(BUILD_DIR) && ./pegwick

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: test-deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON $(DEVELOPER_OPTIONS) > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target unit_tests
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -L unit

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
