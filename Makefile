# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
.PHONY: run test test-sanitize bench deps build-release build-debug build-sanitize play format format-check clean art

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

run: build-release
	./build/release/vosk

test: build-debug
	ctest --preset debug

test-sanitize: build-sanitize
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset sanitize

bench: build-release
	./build/release/bench/vosk_bench

# Redraws the placeholder sprites under resources/Graphics (committed) and the contact sheet
# build/art-sheet.png.
art:
	@python3 scripts/make-placeholder-art

SOURCES = find platform foundation game ui units battle town modes services app tests bench \
	  \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null

format:
	@$(SOURCES) | xargs -r clang-format -i

# Fails on the first file that clang-format would change.
format-check: deps
	@$(SOURCES) | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build
