# Wraps CMake. `make run` and `make test` work on a fresh machine.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
CLANG_DIR ?= build-clang
JOBS ?= $(shell nproc)
CTEST_TIMEOUT ?= 900

PREFIX ?= /usr/local

.PHONY: all deps build build-asan build-clang test run bench fuzz soak format format-check clean install package

all: build

# Installs every Debian package the build, the tests and the validators need.
deps:
	bash scripts/install-deps.sh

# Builds only; the targets that run something install what is missing first.
build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j$(JOBS)

build-asan:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DRURIRUD_SANITIZE=ON -DRURIRUD_GUI=ON -DRURIRUD_GUI_TESTS=OFF -DRURIRUD_BENCH=OFF
	cmake --build $(ASAN_DIR) -j$(JOBS)

# The whole tree, tests and benchmarks included, compiled with clang++ too
# (compiled only: the tests run in the two builds above), with the scalar
# byte-class scan that the other builds replace by SSE2.
build-clang:
	CC=clang CXX=clang++ cmake -S . -B $(CLANG_DIR) -DCMAKE_BUILD_TYPE=Debug -DRURIRUD_SCALAR_SCAN=ON
	cmake --build $(CLANG_DIR) -j$(JOBS)

# Every test of the normal build (GUI tests under Xvfb), then the non-GUI
# tests and the real program's window tests again with AddressSanitizer,
# UndefinedBehaviorSanitizer and LeakSanitizer.
test:
	$(MAKE) deps
	$(MAKE) format-check build build-asan build-clang
	cd $(BUILD_DIR) && ctest --output-on-failure -j$(JOBS) --timeout $(CTEST_TIMEOUT)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j$(JOBS) --timeout $(CTEST_TIMEOUT)

# The four programs into PREFIX/bin, their libraries into PREFIX/lib/rurirud,
# their files into PREFIX/share/rurirud and the man pages; DESTDIR stages it.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The Debian package (build/rurirud_VERSION_ARCH.deb), then inspected.
package: build
	cd $(BUILD_DIR) && cpack -G DEB
	bash scripts/check-package.sh $$(ls -t $(BUILD_DIR)/rurirud_*.deb | head -n 1)

run:
	$(MAKE) deps
	$(MAKE) build
	bash scripts/run-example.sh $(BUILD_DIR)

bench:
	$(MAKE) deps
	$(MAKE) build
	bash scripts/run-bench.sh $(BUILD_DIR)

fuzz: deps
	bash scripts/run-fuzz.sh

soak:
	$(MAKE) deps
	$(MAKE) build
	bash scripts/run-soak.sh $(BUILD_DIR)

# Formats every C++ source with the committed .clang-format, except the
# generated entity table, which stays as its generator writes it.
FORMATTED_SOURCES = git ls-files '*.cpp' '*.h' | grep -v '^docgen/entity_table\.cpp$$'
format:
	$(FORMATTED_SOURCES) | xargs clang-format -i

# Fails on any C++ source that `make format` would change.
format-check:
	$(FORMATTED_SOURCES) | xargs clang-format --dry-run -Werror

# Every build folder the targets above and the scripts they run create.
clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(CLANG_DIR) build-fuzz build-soak-asan
