# The two everyday commands: `make run` and `make test`. Each installs what the build needs
# (Debian packages), configures, builds and then starts the program or runs every test.

BUILD       ?= build
BUILD_TYPE  ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS        ?= 2

DEB_PACKAGES := cmake g++ make qt6-base-dev fonts-dejavu-core fonts-liberation2
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

.PHONY: run test build configure deps clean

run: build
	$(BUILD)/src/orbilo2

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do dpkg -s $$p >/dev/null 2>&1 || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing: $$missing"; \
		$(SUDO) apt-get update && $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

clean:
	rm -rf $(BUILD)

# The benchmark suite in its own Release build: measures, then prints one table of figures,
# peers, ratios and targets (bench/README.md says how to read it).
BENCH_BUILD    ?= build-bench
BENCH_PACKAGES := $(DEB_PACKAGES) libbenchmark-dev python3
BENCH_TARGETS  := orbilo2 bench_format bench_program orbilo2_firstrefresh bare_qt

.PHONY: bench

bench:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(BENCH_PACKAGES)"
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DORBILO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target $(BENCH_TARGETS)
	python3 bench/run.py $(BENCH_BUILD)
