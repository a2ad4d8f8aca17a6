# vxrt top-level commands.
#   make          build everything (library, entry object, drivers, tools, message file)
#   make demo     build and run the example programs
#   make check    build everything and run every test through CTest
#   make bench    run the benchmarks side by side with the system C library
#   make fuzz     run the fuzz drivers long with fresh seeds (SECONDS=600)
#   make install PREFIX=/opt/vxrt
BUILD  ?= build
PREFIX ?= /usr/local
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure demo check bench fuzz install clean

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh tools/ensure-deps.sh

configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

demo: all
	cmake --build $(BUILD) --target demo

check: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: all
	cmake --build $(BUILD) --target bench

SECONDS ?= 600
fuzz: all
	sh tests/fuzz/run.sh $(BUILD) $(SECONDS)

install: deps
	cmake -S . -B $(BUILD)-install -G Ninja -DCMAKE_BUILD_TYPE=Release -DVXRT_PREFIX=$(PREFIX) -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DVXRT_TESTS=OFF
	cmake --build $(BUILD)-install -j $(JOBS)
	cmake --install $(BUILD)-install

clean:
	rm -rf $(BUILD) $(BUILD)-install
