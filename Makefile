# The two everyday commands: `make run` and `make test`. Each installs what the build needs
# (Debian packages), configures, builds and then starts the program or runs every test.

BUILD       ?= build
BUILD_TYPE  ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS        ?= 2

DEB_PACKAGES := cmake g++ make qt6-base-dev libxcb1-dev tzdata fonts-dejavu-core fonts-liberation2 \
                desktop-file-utils appstream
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

# Installing: `make install` puts the program, its desktop entry, icons and metadata under
# PREFIX (staged under DESTDIR when set); `make package` builds a .deb in the build folder.
PREFIX  ?= /usr/local
DESTDIR ?=

.PHONY: install package

install: configure
	cmake --build $(BUILD) --target orbilo2 -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# dpkg-shlibdeps (dpkg-dev) works out the package's library dependencies.
package:
	@$(MAKE) --no-print-directory build DEB_PACKAGES="$(DEB_PACKAGES) dpkg-dev"
	cmake --build $(BUILD) --target package -- --no-print-directory

# Robustness: fuzzing, the long run, and the program on a real desktop.
FUZZ_BUILD    ?= build-fuzz
FUZZ_TIME     ?= 60
SOAK_TIME     ?= 600
E2E_BUILD     ?= build-e2e
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
DESKTOP_PACKAGES := xvfb openbox trayer x11-utils xdotool xclip procps util-linux \
                    dbus libglib2.0-bin haskell-status-notifier-item-utils weston qt6-wayland

.PHONY: fuzz soak e2e

# Each fuzz target for FUZZ_TIME seconds under AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz:
	$(MAKE) deps DEB_PACKAGES="$(DEB_PACKAGES) $(FUZZ_PACKAGES)"
	cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run $(FUZZ_BUILD) $(FUZZ_TIME)

# The program on a virtual desktop for SOAK_TIME seconds, 100 people, refreshing every second.
soak:
	$(MAKE) build BUILD=$(E2E_BUILD) DEB_PACKAGES="$(DEB_PACKAGES) $(DESKTOP_PACKAGES)"
	e2e/soak $(E2E_BUILD)/src/orbilo2 $(SOAK_TIME)

# The program on a virtual desktop with a window manager and a tray, driven as a person would:
# with an embedding tray (run), a D-Bus tray (sni) and in a Wayland session (wayland); then the
# Windows build under Wine (e2e/wine, given the deploy folder's exe; E2E_WINE= leaves it out,
# as CI does where no Qt for Windows is built). Every script runs; the target fails if any did.
E2E_SCRIPTS := run sni wayland zones
E2E_WINE    ?= yes

e2e: $(if $(E2E_WINE),windows)
	$(MAKE) build BUILD=$(E2E_BUILD) DEB_PACKAGES="$(DEB_PACKAGES) $(DESKTOP_PACKAGES)"
	@status=0; for script in $(E2E_SCRIPTS); do \
		e2e/$$script $(E2E_BUILD)/src/orbilo2 || status=1; \
	done; \
	if [ -n "$(E2E_WINE)" ]; then e2e/wine $(WINDOWS_BUILD)/deploy/orbilo2.exe || status=1; fi; \
	exit $$status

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

# The Windows side of the store, cross-compiled with MinGW and run under Wine against a real
# registry in a throw-away prefix. No display needed.
WINE_BUILD    ?= build-wine
WINE_PACKAGES := g++-mingw-w64-x86-64-posix wine64

.PHONY: wine-test

wine-test:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(WINE_PACKAGES)"
	tests/wine/run $(WINE_BUILD)

# The Windows program, cross-built with MinGW against a Qt for Windows built from Debian's own
# source (tools/win32/build-qt.sh; about 80 CPU-minutes once per machine, then cached):
# build-windows/orbilo2.exe, and build-windows/deploy/, the folder that runs as it is.
WINDOWS_BUILD    ?= build-windows
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix wine64 nsis ninja-build qt6-base-dev-tools dpkg-dev

.PHONY: windows

# The kit names the MinGW toolchain file by the path it was built from; this checkout's own
# is given instead, so a kit built elsewhere (or before a move) finds it.
MINGW_TOOLCHAIN := $(CURDIR)/tools/win32/mingw-w64-x86_64.cmake

windows:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(DEB_PACKAGES) $(WINDOWS_PACKAGES)"
	kit=$$(JOBS=$(JOBS) tools/win32/build-qt.sh) && \
		"$$kit/bin/qt-cmake" -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DQT_CHAINLOAD_TOOLCHAIN_FILE=$(MINGW_TOOLCHAIN) -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	rm -rf $(WINDOWS_BUILD)/deploy
	cmake --install $(WINDOWS_BUILD) --prefix $(WINDOWS_BUILD)/deploy --strip

# The Windows installer, made by Debian's NSIS from the deploy folder of `make windows`:
# $(WINDOWS_BUILD)/Orbilo2-<version>-setup.exe, the version being the project's own.
# `make windows-installer-check` installs it silently in a fresh Wine prefix, runs the
# installed program, uninstalls it silently and checks what is left (one line a check).
ORBILO_VERSION    := $(shell sed -n 's/^project.Orbilo2 VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINDOWS_INSTALLER := $(WINDOWS_BUILD)/Orbilo2-$(ORBILO_VERSION)-setup.exe

.PHONY: windows-installer windows-installer-check

windows-installer: windows
	makensis -V2 -WX -NOCD -DVERSION="$(ORBILO_VERSION)" -DDEPLOY_DIR="$(WINDOWS_BUILD)/deploy" \
		-DICON=src/resources/orbilo2.ico -DOUT_FILE="$(WINDOWS_INSTALLER)" tools/win32/orbilo2.nsi

windows-installer-check: windows-installer
	tests/win32/check-installer.sh "$(WINDOWS_BUILD)"

# The Qt test suites built for Windows with the MinGW Qt kit (tools/win32/build-qt.sh builds
# it once) and run under Wine, offscreen, each suite's store a registry key of its own. Ends
# with "N passed, M failed" and the suites that cannot apply on Windows. They share the
# program's build folder, so its libraries are compiled once for both.
WINE_GUI_BUILD ?= $(WINDOWS_BUILD)

.PHONY: wine-gui-test

wine-gui-test:
	@$(MAKE) --no-print-directory deps DEB_PACKAGES="$(DEB_PACKAGES) $(WINDOWS_PACKAGES) python3"
	JOBS=$(JOBS) tests/wine/run-gui $(WINE_GUI_BUILD)
