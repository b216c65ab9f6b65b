# The two commands of the README, and a few conveniences around the presets.
.PHONY: run test build debug asan clang bench clean ci-times

# Builds only the programs the demonstration runs (no tests, no benchmarks)
# and shows the main job as far as it exists.
run:
	@bash scripts/build.sh release programs
	@bash scripts/run.sh

# Installs what is needed, builds, and passes every test: the release build's
# tests, then the unit tests and the e2e cases labelled "asan" under
# AddressSanitizer and UndefinedBehaviorSanitizer, last the determinism case
# over the release, debug and asan programs.
test:
	@bash scripts/build.sh release test
	@bash scripts/build.sh clang
	@bash scripts/build.sh debug programs
	@bash scripts/build.sh asan test
	@ctest --test-dir build/release -L determinism --output-on-failure

build:
	@bash scripts/build.sh release

debug:
	@bash scripts/build.sh debug test

asan:
	@bash scripts/build.sh asan test

clang:
	@bash scripts/build.sh clang

bench:
	@bash scripts/build.sh release
	@for b in build/release/bench/tdm_bench*; do [ -x "$$b" ] && "$$b" || exit 1; done

# Runs the CI steps on a fresh clone with an empty ccache and prints what
# each costs (scripts/ci-times.sh; CI_TIMES_ARGS="--cores 2" for a small machine).
ci-times:
	@bash scripts/ci-times.sh $(CI_TIMES_ARGS)

clean:
	rm -rf build
