#!/usr/bin/env bash
# Builds the fuzz targets of the host's and setup's readers with clang's
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer (build
# folder build-fuzz/) and runs each for a fixed time, seeded from the
# generated figure files in build/out/ (built beforehand), setup's language
# tables and the files setup's writers make.  A finding stops the run with
# the fuzzer's report; its input is kept in build-fuzz/findings/.
#
# Usage: tools/fuzz.sh [SECONDS [TARGET...]]
#   SECONDS  run time of each target, 25 by default
#   TARGET   description_file, parameter_file, translation_file, bitmap_file,
#            answer_file, settings_store, firewall_store, product_record,
#            property_line, package_file, language_table
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-25}"
shift || true
targets=("$@")
writer_seeded=(answer_file settings_store firewall_store product_record property_line package_file)
((${#targets[@]})) || targets=(description_file parameter_file translation_file bitmap_file
  "${writer_seeded[@]}" language_table)
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is not installed, the fuzz targets are not run"
  exit 0
fi
out="$root/build/out"
[[ -f "$out/Figures/001000.txt" ]] || { echo "fuzz: build the figures first ($out/Figures)"; exit 1; }
build="$root/build-fuzz"
cmake -S "$root/tools/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"

# The seeds: every generated description file, the translation file, the
# sketches, and a parameter file the fuzz target writes for figure 001000.
export PLENIX_FUZZ_DESCRIPTION="$out/Figures/001000.txt"
seed() {  # target, files...
  local dir="$build/corpus/$1"
  mkdir -p "$dir"
  shift
  (($#)) && cp -n "$@" "$dir/"
  return 0
}
seed description_file "$out"/Figures/*.txt
seed translation_file "$out"/*.resx
seed bitmap_file "$out"/Figures/*.bmp
seed parameter_file
PLENIX_FUZZ_SEEDS="$build/corpus/parameter_file" "$build/fuzz_parameter_file" -runs=0 \
  "$build/corpus/parameter_file" >/dev/null 2>&1
# Setup's readers: a file each format's writer makes, and the language tables.
seed language_table "$root"/setup/wizard/strings/*.txt
for t in "${writer_seeded[@]}"; do
  seed "$t"
  PLENIX_FUZZ_SEEDS="$build/corpus/$t" "$build/fuzz_$t" -runs=0 "$build/corpus/$t" >/dev/null 2>&1
done

mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  echo "fuzz: $t for ${seconds}s"
  "$build/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" 2>"$build/$t.log" ||
    { tail -n 60 "$build/$t.log"; echo "fuzz: $t found a fault, input in $build/findings/"; exit 1; }
  grep -E "stat::number_of_executed_units" "$build/$t.log" | sed "s/^/  /"
done
