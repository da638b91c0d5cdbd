#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan; the `fuzz` preset)
# and runs every one of them side by side for the given seconds (default 60),
# each on a scratch copy of its committed seed corpus. A crash, a sanitizer
# report, a hang or a leak fails the run; its input is kept in build/fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

out="$root/build/fuzz"
mkdir -p "$out/findings" "$out/logs"
export QT_QPA_PLATFORM=offscreen
# Preference writes sync to disk; on a memory file system they cost nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
# Without an audio server every player says so; that is expected here.
export QT_LOGGING_RULES="qt.multimedia*=false"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
# The targets never write the user's own files.
export HOME="$(mktemp -d)"

pids=()
names=()
for corpus in tests/fuzz/corpus/*/; do
  name="$(basename "$corpus")"
  scratch="$(mktemp -d)"
  cp -r "$corpus". "$scratch"
  "$out/bin/fuzz_$name" "$scratch" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$out/findings/$name-" \
    >"$out/logs/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/logs/$name.log")"
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, no finding"
  else
    failed=1
    echo "fuzz $name: FAILED, see $out/logs/$name.log" >&2
    tail -n 40 "$out/logs/$name.log" >&2
  fi
done
exit "$failed"
