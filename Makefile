# A thin front over the CMake presets. `make run` and `make test` each install what is missing first.
PRESETS := default asan tsan
JOBS    ?= $(shell nproc)
APP     := build/default/ui/OstrelUploadUtil

BUILDS := $(addprefix build-,$(PRESETS) release)
TESTS  := $(addprefix test-,$(PRESETS))

.PHONY: deps run test $(BUILDS) $(TESTS)

deps:
	@scripts/install-deps

$(BUILDS): build-%: deps
	cmake --preset $* >/dev/null
	cmake --build --preset $* -j $(JOBS)

$(TESTS): test-%: build-%
	ctest --preset $* -j $(JOBS)

test: $(TESTS)

run: build-default
	@if [ -x $(APP) ]; then exec $(APP); else echo "The window is not built yet; 'make test' builds and runs the tests."; fi
