#!/usr/bin/env bash
# Runs one test in a D-Bus session of its own, with its own accessibility bus
# and an unlocked keyring of its own, so accessibility and keyring tests can
# run beside each other without hearing each other's announcements or sharing
# a stored session. Run it on the test's display (inside own_display.sh): the
# session's services start with the display they are given here.
# Usage: own_session.sh <command> [args]
set -u
if [ -z "${VELMORA_OWN_SESSION_BUS:-}" ]; then
  # The accessibility bus puts its socket in the runtime folder, named after
  # the display only: each session gets a folder of its own.
  runtime="$(mktemp -d)"
  chmod 700 "$runtime"
  XDG_RUNTIME_DIR="$runtime" VELMORA_OWN_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
  status=$?
  rm -rf "$runtime"
  exit "$status"
fi
keyrings="$(mktemp -d)"
trap 'rm -rf "$keyrings"' EXIT
# The keyring keeps its files apart from every other test's.
printf 'velmora-test\n' | XDG_DATA_HOME="$keyrings" \
  gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
"$@"
