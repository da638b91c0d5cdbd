#!/usr/bin/env bash
# Installs what is needed, builds everything, and runs every test.
# Starts Xvfb when there is no display, and a session bus with an unlocked
# keyring for the secure-storage tests. Usage: scripts/test.sh [default|asan|asan-unit]
#   default    everything, then a short run of every fuzz target
#   asan       everything under AddressSanitizer and UndefinedBehaviorSanitizer
#   asan-unit  the same build, but only the unit suite (tests without a window
#              or GL: our readers, rules and services); what CI runs besides default
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-default}"
case "$preset" in
  default | asan) configure="$preset" ;;
  asan-unit) configure=asan ;;
  *) echo "usage: scripts/test.sh [default|asan|asan-unit]" >&2; exit 2 ;;
esac
cd "$root"
scripts/install-deps.sh
cmake --preset "$configure"
cmake --build --preset "$preset"

xvfb_pid=""
cleanup() { if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 50); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# Tests never touch the user's own preferences or files.
export HOME="$(mktemp -d)"

dbus-run-session -- sh -c '
  printf "velmora-test\n" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  ctest --preset "$0"
' "$preset"

# A short run of every fuzz target (clang, libFuzzer) so a reader that starts
# to crash on odd input is caught here; scripts/fuzz.sh runs them longer.
if [ "$preset" = default ]; then
  scripts/fuzz.sh "${VELMORA_FUZZ_SMOKE_SECONDS:-20}"
fi
