#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the whole
# suite in a release build, every count of every plug-in at its bound
# included, then the framework and plug-in tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each reader's fuzz
# target for a short fixed time (where clang is installed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/install-deps.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure

# Line tables only (-g1): reports keep file and line, and the build stays a
# fraction of the size that full debug information gives 138 plug-ins.
cmake -S "$root" -B "$root/build-sanitize" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DPLENIX_SANITIZE=ON -DPLENIX_BUILD_GUI=OFF -DPLENIX_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-sanitize" -j "$jobs" --output-on-failure -L sanitize

"$root/tools/fuzz.sh" "${PLENIX_FUZZ_SECONDS:-25}"
