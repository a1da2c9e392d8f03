# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
# arena-server: a local arena server (PostgreSQL in build/arena-server, the service on 127.0.0.1).
.PHONY: arena-server arena-load simulate run test test-sanitize bench deps build-release build-debug build-sanitize build-fuzz fuzz play format format-check clean art
FUZZ_TIME ?= 30

deps:
	@scripts/install-deps

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

build-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)

build-fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

run: build-release
	./build/release/vosk

test: build-debug
	ctest --preset debug

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize

# Each libFuzzer target of tests/fuzz for FUZZ_TIME seconds (make fuzz FUZZ_TIME=600); fails on
# any finding, which is kept under build/fuzz/findings.
fuzz: build-fuzz
	@scripts/run-fuzz $(FUZZ_TIME)

# A local arena server: PostgreSQL in a data folder of its own (build/arena-server; a Unix socket
# there, no TCP port) and the vosk-arena service on VOSK_ARENA_ADDRESS (default 127.0.0.1:8741),
# in the foreground. Point the game at it with the setting the README names.
arena-server: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target vosk-arena
	@scripts/arena-server run

# 64 clients fighting for 20 s against a server of its own with the gate off (the figure of the
# README); the server's folder is build/arena-load, removed afterwards.
arena-load: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target vosk-arena vosk-arena-load
	@scripts/arena-load

# Plays waves 1-30 headless with a player's deploy and upgrade policy and prints each battle.
simulate: build-release
	./build/release/vosk_wavesim

bench: build-release
	./build/release/bench/vosk_bench

# Redraws the placeholder sprites under resources/Graphics (committed) and the contact sheet
# build/art-sheet.png.
art:
	@python3 scripts/make-placeholder-art

SOURCES = find platform foundation game ui units battle town modes services app server tests bench \
	  \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null

format:
	@$(SOURCES) | xargs -r clang-format -i

# Fails on the first file that clang-format would change.
format-check: deps
	@$(SOURCES) | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build
