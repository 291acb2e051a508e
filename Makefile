# make run: set up, build and start the program.  make test: set up, build and run every test.
BUILD_DIR := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run test bench screenshot clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quorinell

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every benchmark program runs; a failing one fails the target.
bench: build
	@status=0; for b in $(BUILD_DIR)/bench/*; do \
	  if [ -x "$$b" ] && [ -f "$$b" ]; then "$$b" || status=1; fi; \
	done; exit $$status

# The README's picture of the window, drawn by the program itself offscreen.
screenshot: build
	@mkdir -p docs
	QT_QPA_PLATFORM=offscreen ./$(BUILD_DIR)/tests/qz_window_screenshot docs/window.png

clean:
	rm -rf $(BUILD_DIR)
