#!/usr/bin/env bash
# Runs one test on an X display of its own (a fresh Xvfb), so its pointer and
# keys reach only its own windows and no other test's window covers them; such
# tests can then run beside the rest. Usage: own_display.sh <command> [args]
set -u
numberFile="$(mktemp)"
# Xvfb picks a free display itself and writes its number to the given fd.
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$numberFile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$numberFile"' EXIT
for _ in $(seq 1 300); do
  [ -s "$numberFile" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$numberFile" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$numberFile")"
"$@"
