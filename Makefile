# make run: set up (the missing Debian packages only), build and start the program.  make test: the
# same set-up with the test tools, build and run every test.  make deps: the set-up alone.
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Where `make run` starts the program, so last_number.txt and saves stay out of the source tree.
RUN_DIR := $(BUILD_DIR)/run

.PHONY: all deps configure build run test bench package screenshot clean

all: build

# Installs the packages the program needs that are missing; with all of them present it does
# nothing (no sudo, no apt-get).
deps:
	@bash scripts/install-deps.sh

# A fresh build folder starts with the tests off; `make test` and `make bench` switch theirs on,
# and what was switched on once stays on.
configure: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null; \
	else \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null; \
	fi

# The programs (the window and the command line) and their primality library.
build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qz_installed

# The programs and their primality library, then the window starts.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quorinell quorinell-cli
	@mkdir -p $(RUN_DIR)
	cd $(RUN_DIR) && ../quorinell

test:
	@bash scripts/install-deps.sh test
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every benchmark program runs; a failing one fails the target.
bench:
	@bash scripts/install-deps.sh bench
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DQZ_BUILD_BENCH=ON > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)
	@status=0; for b in $(BUILD_DIR)/bench/*; do \
	  if [ -x "$$b" ] && [ -f "$$b" ]; then "$$b" || status=1; fi; \
	done; exit $$status

# The Debian package of what `cmake --install` lays out, in build/.
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qz_installed
	cd $(BUILD_DIR) && cpack -G DEB

# The README's picture of the window, drawn by the program itself offscreen.
screenshot:
	@bash scripts/install-deps.sh test
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target qz_window_screenshot
	@mkdir -p docs
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tests/qz_window_screenshot docs/window.png

clean:
	rm -rf $(BUILD_DIR)
