#!/usr/bin/env bash
# Runs one fuzz target for a while on the seed corpus: the test scripts (read where they are) and
# the few scripts of fuzz/seeds. Inputs that find new paths are kept in BUILD/fuzz/corpus-TARGET;
# an input that crashes is written to BUILD/fuzz/ and the run fails.
#   fuzz/run.sh BUILD TARGET SECONDS [libFuzzer options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
target=$2
seconds=$3
shift 3
corpus="$build/fuzz/corpus-$target"
mkdir -p "$corpus"
seeds="$build/fuzz/seeds.txt"
find "$root/tests/scripts" "$root/fuzz/seeds" -name '*.wgt' | sort | paste -sd, > "$seeds"
# Every fault ends the run with a report: leaks, undefined behaviour and memory errors alike.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LC_ALL=C.UTF-8
exec "$build/fuzz/$target" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 \
  -artifact_prefix="$build/fuzz/" -seed_inputs=@"$seeds" "$@" "$corpus"
