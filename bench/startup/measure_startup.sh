#!/usr/bin/env bash
# Time from process start to the first frame shown, for Velmora and for a bare
# Qt Quick Material window run alternately in the same session, so both see
# the same machine load. Prints each median and their ratio.
# Usage: bench/startup/measure_startup.sh [runs] [build dir]
set -euo pipefail
runs="${1:-9}"
build="${2:-build/default}"
velmora="$build/bin/Velmora"
bare="$build/bin/startup_bare_window"
for exe in "$velmora" "$bare"; do
  [ -x "$exe" ] || { echo "build $exe first" >&2; exit 1; }
done
xvfb_pid=""
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :77 -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 & xvfb_pid=$!
  export DISPLAY=:77; sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid' EXIT
config="$(mktemp -d)"

# Prints the milliseconds from start to the first frame of one run of "$@".
time_once() {
  local log start shown pid
  log="$(mktemp)"
  start=$(date +%s%3N)
  XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=xcb QT_LOGGING_RULES="velmora.startup.timing.info=true" \
    "$@" >"$log" 2>&1 & pid=$!
  for _ in $(seq 300); do grep -q 'First frame shown at' "$log" && break; sleep 0.01; done
  shown=$(grep -o 'First frame shown at [0-9]*' "$log" | grep -o '[0-9]*$' || echo "$start")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  rm -f "$log"
  echo $((shown - start))
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

v=(); b=()
# One warm-up of each (disk cache, shader cache), not counted.
time_once "$velmora" >/dev/null; time_once "$bare" >/dev/null
for _ in $(seq "$runs"); do
  v+=($(time_once "$velmora"))
  b+=($(time_once "$bare"))
done
mv=$(median "${v[@]}"); mb=$(median "${b[@]}")
echo "velmora runs: ${v[*]} ms"
echo "bare    runs: ${b[*]} ms"
echo "median velmora: $mv ms, bare window: $mb ms, ratio: $(awk -v a="$mv" -v b="$mb" 'BEGIN {printf "%.2f", a / b}')"
