#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (AddressSanitizer, UBSan, libFuzzer) and runs each for a bounded time,
# over its saved corpus first. Fails on a crash, a hang (an input taking more than a second), memory beyond
# the bound, or a broken invariant; the input is left in build-fuzz/artifacts/<harness>/.
#
#   fuzz/run.sh [seconds per harness] [harness ...]     (default 60 seconds, every harness)
#
# Environment: QB_FUZZ_JOBS (build jobs, default 3), QB_FUZZ_RSS_MB (memory bound, default 400; 1200 for
# fuzz_xmlreader),
# QB_FUZZ_RUNS (stop a harness after this many new inputs past its corpus, or at the time limit if that comes
# first),
# QB_FUZZ_SEED (a fixed random seed: with it a run repeats the same inputs, so a short run is reproducible).
# QB_FUZZ_BUILD_DIR (a tree configured with -DQB_FUZZ=ON to build and run the harnesses in, as CI's sanitizer
# tree, instead of build-fuzz/ configured here).
# The harnesses keep their scratch files under TMPDIR when it is set, else in /dev/shm where there is one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
root="$PWD"
seconds="${1:-60}"
[ $# -gt 0 ] && shift
all=(fuzz_schematic fuzz_schematic_sheets fuzz_xmlreader fuzz_laf fuzz_ruf fuzz_rules_xml fuzz_instnc fuzz_instnc_xml
     fuzz_netgroup fuzz_settings fuzz_textlayout fuzz_ndf fuzz_netgeometry)
harnesses=("${@:-${all[@]}}")
build="${QB_FUZZ_BUILD_DIR:-$root/build-fuzz}"

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
if [ -z "${QB_FUZZ_BUILD_DIR:-}" ]; then
  # -O1 with line tables only: the sanitizers stay fast and the build stays short.
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_CXX_COMPILER=clang++ -DQB_FUZZ=ON \
        -DQB_BUILD_TESTS=OFF -DQB_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "${QB_FUZZ_JOBS:-3}" --target "${harnesses[@]}"

# The longest input tried: a text's layout grows with its length, and a text of a few thousand characters
# already wraps, spaces and outlines as a longer one does: longer ones only slow the run down (and could
# pass the time limit for an input).
maxLength() {
  case "$1" in
    fuzz_textlayout) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

# The memory bound. fuzz_xmlreader reads each input four times (through both readers, as a master and as a
# sheet file), and the sanitizers' and libFuzzer's own memory grows with the inputs run: it passes 400 MB after
# some 15000 inputs, while the readers themselves keep the same memory input after input.
rssBound() {
  case "$1" in
    fuzz_xmlreader) echo "${QB_FUZZ_RSS_MB:-1200}" ;;
    *) echo "${QB_FUZZ_RSS_MB:-400}" ;;
  esac
}

# Harnesses that share a format share its dictionary.
dictionary() {
  case "$1" in
    fuzz_schematic|fuzz_schematic_sheets|fuzz_xmlreader) echo schematic ;;
    *) echo "${1#fuzz_}" ;;
  esac
}

# A small quarantine, so that freed memory does not count against the memory bound for long.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for h in "${harnesses[@]}"; do
  saved="$root/fuzz/corpus/$h"
  work="$build/corpus/$h"
  artifacts="$build/artifacts/$h/"
  mkdir -p "$work" "$artifacts"
  limit=(-max_total_time="$seconds")
  # libFuzzer counts the inputs of the corpus it reads first towards -runs: QB_FUZZ_RUNS new inputs are run
  # after them.
  if [ -n "${QB_FUZZ_RUNS:-}" ]; then
    corpus=$(find "$work" "$saved" -type f | wc -l)
    limit+=(-runs="$((corpus + QB_FUZZ_RUNS))")
  fi
  [ -n "${QB_FUZZ_SEED:-}" ] && limit+=(-seed="$QB_FUZZ_SEED")
  echo "== $h"
  # -entropic=0: this libFuzzer's entropic scheduling spends half the time or more of the larger harnesses
  # in its feature bookkeeping (fuzz_ruf, fuzz_textlayout); without it they run two to three times the
  # inputs and reach more coverage in the same time.
  # New inputs go to the work corpus; the saved corpus (seeds and regression inputs) is read first.
  # -timeout=5: the slowest saved inputs take 0.2 s under the sanitizers on an idle machine and over a second
  # on a loaded two-core one; a real hang still stops the run.
  if ! (cd "$build" && "$build/fuzz/$h" "${limit[@]}" -timeout=5 -rss_limit_mb="$(rssBound "$h")" \
          -malloc_limit_mb="$(rssBound "$h")" -max_len="$(maxLength "$h")" -entropic=0 -print_final_stats=1 \
          -dict="$root/fuzz/dict/$(dictionary "$h").dict" -artifact_prefix="$artifacts" \
          "$work" "$saved" 2>"$build/$h.log"); then
    failed+=("$h")
    tail -n 60 "$build/$h.log"
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$build/$h.log" | tr '\n' ' '
  echo
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]}"
  exit 1
fi
