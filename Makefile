# The two commands of the README, and a few conveniences around the presets.
.PHONY: run test build debug asan bench clean

# Builds only the programs the demonstration runs (no tests, no benchmarks)
# and shows the main job as far as it exists.
run:
	@bash scripts/build.sh release programs
	@bash scripts/run.sh

# Installs what is needed, builds, and passes every test: the release build's
# tests, then the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test:
	@bash scripts/build.sh release test
	@bash scripts/build.sh asan test

build:
	@bash scripts/build.sh release

debug:
	@bash scripts/build.sh debug test

asan:
	@bash scripts/build.sh asan test

bench:
	@bash scripts/build.sh release
	@for b in build/release/bench/tdm_bench*; do [ -x "$$b" ] && "$$b" || exit 1; done

clean:
	rm -rf build
