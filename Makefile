# A thin front over the CMake presets. `make run` and `make test` each install what is missing first.
PRESETS := default asan tsan windows
JOBS    ?= $(shell nproc)
APP     := build/default/ui/OstrelUploadUtil
DEMO    := $(APP)-demo

BUILDS := $(addprefix build-,$(PRESETS) release fuzz)
TESTS  := $(addprefix test-,$(PRESETS))

.PHONY: deps run demo test bench fuzz fuzz-run package windows $(BUILDS) $(TESTS)

deps:
	@scripts/install-deps

$(BUILDS): build-%: deps
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

$(TESTS): test-%: build-%
	ctest --preset $* -j $(JOBS)

# The fuzzers run first, so the output ends with ctest's summary.
test: fuzz-run $(TESTS)

# Fuzzing: each target of the clang `fuzz` preset runs FUZZ_SECONDS from the committed seeds and
# the corpus it has grown in build/fuzz/corpus; a crash leaves its input in build/fuzz.
FUZZERS      := report_descriptor uevent
FUZZ_SECONDS ?= 30
FUZZ_DIR     := build/fuzz

fuzz:
	@$(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=300

fuzz-run: build-fuzz
	@for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$f; \
	  echo "fuzz: $$f for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/tests/fuzz/$${f}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/$$f- $(FUZZ_DIR)/corpus/$$f tests/fuzz/corpus/$$f \
	    >$(FUZZ_DIR)/$$f.log 2>&1 || { tail -40 $(FUZZ_DIR)/$$f.log; exit 1; }; \
	  grep -E 'stat::(number_of_executed_units|new_units_added)|Done' $(FUZZ_DIR)/$$f.log | sed "s/^/  /"; \
	done

# Benchmarks of the release build; their figures go into BENCHMARKS.md.
bench: build-release
	@scripts/bench build/release

run: build-default
	@exec $(APP)

# The Windows programs, cross-built with mingw-w64: build/windows/**/*.exe. Their tests run under
# Wine with the other presets' in `make test`.
windows: build-windows

# The .deb, from the release build: build/package/ostrel-upload-util_<version>_<arch>.deb.
package: build-release
	cpack --config build/release/CPackConfig.cmake -B build/package

# The same tool with the simulated device attached in place of real HID.
demo: build-default
	@exec $(DEMO)
