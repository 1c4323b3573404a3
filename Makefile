# A thin front over the CMake presets. `make run` and `make test` each install what is missing first:
# `run` and `demo` what the window needs, the others everything.
PRESETS := default asan tsan windows
JOBS    ?= $(shell nproc)

BUILDS := $(addprefix build-,$(PRESETS) release fuzz)
TESTS  := $(addprefix test-,$(PRESETS))

.PHONY: deps window-deps run demo test bench fuzz fuzz-run package windows check-debian13 $(BUILDS) $(TESTS)

deps:
	@scripts/install-deps

window-deps:
	@scripts/install-deps window

$(BUILDS): build-%: deps
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

$(TESTS): test-%: build-%
	ctest --preset $* -j $(JOBS)

# The kernel test's Wine mode boots with the Linux build's static pelmark-sim.
test-windows: build-default

# The fuzzers run first, so the output ends with ctest's summary.
test: fuzz-run $(TESTS)

# Fuzzing: the targets of the clang `fuzz` preset run side by side for FUZZ_SECONDS each
# (scripts/fuzz-run); a crash leaves its input in build/fuzz.
FUZZERS      := report_descriptor uevent sim_script command_line sim_model recording reply_path uhid_events
FUZZ_SECONDS ?= 30

fuzz:
	@$(MAKE) --no-print-directory fuzz-run FUZZ_SECONDS=300

fuzz-run: build-fuzz
	@scripts/fuzz-run build/fuzz $(FUZZ_SECONDS) $(FUZZERS)

# Benchmarks of the release build; their figures go into BENCHMARKS.md.
bench: build-release
	@scripts/bench build/release

# The Windows programs, cross-built with mingw-w64 (build/windows/**/*.exe), and their installer
# (build/windows/packaging/windows/*.msi). Their tests run under Wine with the other presets' in
# `make test`.
windows: build-windows

# The .deb and the RPM, from the release build: build/package/ostrel-upload-util_<version>-1_<arch>.deb
# and build/package/ostrel-upload-util-<version>-1.<arch>.rpm.
package: build-release
	cpack --config build/release/CPackConfig.cmake -B build/package

# `run` starts the tool, `demo` the same tool with the simulated device attached in place of real
# HID; each builds only the program it starts, in a tree configured without the tests (the next
# build of the preset's own configures them again).
run: PROGRAM := OstrelUploadUtil
demo: PROGRAM := OstrelUploadUtil-demo
run demo: window-deps
	cmake --preset default -DBUILD_TESTING=OFF >/dev/null
	cmake --build --preset default -j $(JOBS) --target $(PROGRAM)
	@exec build/default/ui/$(PROGRAM)

# Sets up a Debian 13 (trixie) chroot under build/debian13 with debootstrap, from the mirror apt
# uses here, installs what `make run` and the default preset's tests need with install-deps, and
# builds and tests the default preset in it. Not part of `make test`: it needs root and the network.
check-debian13:
	@scripts/check-debian13 build/debian13 $(JOBS)
