#!/usr/bin/env bash
# Time from process start to the first frame shown, median of several runs.
# Usage: bench/startup/measure_startup.sh [runs] [build dir]
set -euo pipefail
runs="${1:-7}"
build="${2:-build/default}"
exe="$build/bin/Velmora"
[ -x "$exe" ] || { echo "build $exe first" >&2; exit 1; }
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
  export DISPLAY=:77; sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid' EXIT
config="$(mktemp -d)"
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%3N)
  log="$(mktemp)"
  XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="velmora.startup.timing.info=true" \
    "$exe" >"$log" 2>&1 & pid=$!
  for _ in $(seq 300); do grep -q 'First frame shown at' "$log" && break; sleep 0.05; done
  shown=$(grep -o 'First frame shown at [0-9]*' "$log" | grep -o '[0-9]*$')
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  times+=($((shown - start)))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs: ${times[*]} ms"
echo "median time to first frame: ${sorted[$((runs / 2))]} ms"
