# brimmel: make play builds and runs the game; make test builds and runs
# every test. Both install missing build dependencies first.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: all build web play test bench deps clean fuzz check-format install package FORCE

all: build

deps:
	@scripts/ensure-deps.sh

CONFIGURE_ARGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
CONFIGURE_STAMP = $(BUILD)/configure-arguments

# The arguments of the last configure. The file is rewritten only when they
# differ, so that a changed BUILD_TYPE or CMAKE_ARGS configures the tree
# afresh (options left out fall back to their defaults) and unchanged ones
# leave it alone.
$(CONFIGURE_STAMP): FORCE
	@mkdir -p $(BUILD)
	@printf '%s\n' '$(CONFIGURE_ARGS)' | cmp -s - $@ || printf '%s\n' '$(CONFIGURE_ARGS)' >$@

$(BUILD)/build.ninja: CMakeLists.txt $(CONFIGURE_STAMP) | deps
	cmake --fresh -S . -B $(BUILD) $(CONFIGURE_ARGS)
	@touch $@

# The web page's tree and its arguments, the same as make test's.
WEB_BUILD = scripts/build-web.sh $(BUILD)/web $(JOBS) \
  -DBRIMMEL_WERROR=$(if $(findstring -DBRIMMEL_WERROR=ON,$(CMAKE_ARGS)),ON,OFF)

# make build builds the web page too where emscripten is installed (the
# script says it skipped it where not, with status 77).
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
	@$(WEB_BUILD) || [ $$? -eq 77 ]

# make web builds $(BUILD)/web/brimmel.html, the game as one web page, in a
# tree of its own with emscripten (the one make test builds and plays).
web: deps
	$(WEB_BUILD)

# The game's status passes through without a line of make's: a status of
# 128 + N, as after Ctrl-C twice (130), ends make by signal N, as a Ctrl-C
# at the shell ends it, so that the shell sees the game's own status. The
# recipe lingers a moment after the signal, so that make takes it while it
# still waits for the recipe, and ends quietly once the recipe is done (make
# passes SIGTERM on to the recipe, which ends as planned all the same).
# Another failure is make's own, with its line.
play: build
	@./$(BUILD)/brimmel; status=$$?; \
	if [ $$status -gt 128 ] && [ $$status -lt 160 ]; then \
	  trap 'exit 0' $$((status - 128)); kill -s $$((status - 128)) $$PPID; sleep 1; exit 0; \
	fi; \
	exit $$status

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/brimmel_bench
	./$(BUILD)/bench/brimmel_sound_bench
	./$(BUILD)/bench/brimmel_window_bench
	./$(BUILD)/bench/brimmel_export_bench

# Fails when a C++ file is not laid out as .clang-format says.
check-format:
	@scripts/check-format.sh

# make install puts the program, its manual, desktop entry, icon and
# documents under PREFIX, staged below DESTDIR when that is set.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# make package writes the Debian package $(BUILD)/brimmel_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

# make fuzz: builds the libFuzzer targets with clang and runs each for
# FUZZ_SECONDS. New inputs collect in $(FUZZ_BUILD)/corpus/<target>, beside
# the checked-in seeds; a crash is kept in $(FUZZ_BUILD)/crashes/ and fails
# the run.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = music line_editor line_input text_output terminal_keys kitty_keys recording

fuzz:
	@scripts/ensure-deps.sh --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIMMEL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/crashes $(FUZZ_BUILD)/logs
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  log=$(FUZZ_BUILD)/logs/$$target.log; \
	  echo "fuzz_$$target: $(FUZZ_SECONDS) s (log in $$log)"; \
	  if ./$(FUZZ_BUILD)/fuzz/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	      -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/crashes/$$target- \
	      $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target >$$log 2>&1; then \
	    grep -E 'DONE|executed_units|peak_rss' $$log; \
	  else \
	    tail -n 40 $$log; exit 1; \
	  fi; \
	done

clean:
	rm -rf $(BUILD)
