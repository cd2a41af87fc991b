# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

# A player's build: the game alone, no test tooling needed or installed.
PLAYER_OPTIONS = -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_E2E_TESTS=OFF -DLUMO_BUILD_BENCHMARKS=OFF
# A developer's build: everything, tests included.
DEVELOPER_OPTIONS = -DLUMO_BUILD_TESTS=ON -DLUMO_BUILD_E2E_TESTS=ON -DLUMO_BUILD_BENCHMARKS=ON

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: deps test-deps configure build run test test-sanitize bench fuzz clean web web-run test-web bench-web \
	windows test-windows windows-zip package test-package dist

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

# The soak test's length in updates; SOAK_UPDATES=100000 for the full soak.
SOAK_UPDATES ?= 6000

test: build
	cd $(BUILD_DIR) && LUMO_SOAK_UPDATES=$(SOAK_UPDATES) ctest --output-on-failure -j $(JOBS)

# The unit tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: test-deps
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DLUMO_SANITIZE=ON $(DEVELOPER_OPTIONS) > /dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS) --target unit_tests fuzz_targets
	cd $(SANITIZE_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 LUMO_SOAK_UPDATES=$(SOAK_UPDATES) \
	  ctest --output-on-failure -j $(JOBS) -L unit

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench

# Every fuzz target for FUZZ_SECONDS each (clang, libFuzzer, ASan, UBSan);
# fails on any finding.
fuzz: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON $(PLAYER_OPTIONS) \
	  -DLUMO_BUILD_GAME=OFF -DLUMO_BUILD_EXAMPLES=OFF -DLUMO_BUILD_TOOLS=OFF > /dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_DIR)/fuzz-bin $(FUZZ_SECONDS)

# The browser build: one page per program in $(WEB_DIR)/<name>/ (index.html,
# .js, .wasm, .data). SDL2 for the web is built once into ~/.cache/lumo.
WEB_DIR ?= build-web
WEB_PORT ?= 8000

web:
	@scripts/web-build.sh $(WEB_DIR) $(JOBS)

web-run: web
	@node scripts/web-serve.mjs $(WEB_DIR) $(WEB_PORT)

# The pages in headless Chromium; the expected tables come from the desktop
# build's table_expect.
test-web: configure
	@scripts/install-deps.sh --web-test
	@scripts/web-build.sh $(WEB_DIR) $(JOBS) all config_writer
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target table_expect
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	node tests/web/run.mjs $(WEB_DIR) $(BUILD_DIR)/table_expect

# Size, start-up time and frame rate of pegwick's page (not a test).
bench-web: web
	@cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
	node bench/web_figures.mjs $(WEB_DIR)

# The Windows build (mingw-w64): the programs, tools and unit tests in
# $(WINDOWS_DIR)/. SDL2, stb, GoogleTest and giflib for Windows are built
# once into ~/.cache/lumo.
WINDOWS_DIR ?= build-windows

windows:
	@scripts/windows-build.sh $(WINDOWS_DIR) $(JOBS)

# The unit tests and the example runs under wine, through ctest, then the
# zip end to end under wine and Xvfb (the expected tables come from the
# desktop build's table_expect).
test-windows: windows configure
	cd $(WINDOWS_DIR) && ctest --output-on-failure -j $(JOBS)
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target table_expect
	tests/windows/zip.sh "$$(scripts/windows-zip.sh $(WINDOWS_DIR) dist)" $(CURDIR) $(BUILD_DIR)/table_expect

# dist/pegwick-<version>-windows-x86_64.zip: the game for players.
windows-zip:
	@scripts/windows-build.sh $(WINDOWS_DIR) $(JOBS) pegwick
	@scripts/windows-zip.sh $(WINDOWS_DIR) dist

# dist/pegwick_<version>_<arch>.deb and dist/liblumo-dev_<version>_<arch>.deb,
# built in $(PACKAGE_DIR) for the prefix /usr.
PACKAGE_DIR ?= build-package

package:
	@scripts/install-deps.sh --package
	@scripts/deb-build.sh $(PACKAGE_DIR) dist $(JOBS)

# The validators on both packages, then each installed, used and removed
# again with apt-get (as root; it skips otherwise), and the Linux tarball.
test-package: package configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target table_expect
	tests/package/run.sh dist $(PACKAGE_DIR) $(CURDIR) $(BUILD_DIR)/table_expect

# Everything a release ships, in dist/ with SHA256SUMS: the two packages,
# the Linux tarball, the Windows zip and pegwick's web page as a zip.
dist: package windows-zip
	@scripts/web-build.sh $(WEB_DIR) $(JOBS) pegwick
	@scripts/dist.sh $(PACKAGE_DIR) $(WEB_DIR) dist

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR) $(WINDOWS_DIR) $(PACKAGE_DIR)
