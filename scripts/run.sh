#!/usr/bin/env bash
# Installs what is needed, builds, and starts Velmora.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
# Its own build: the test builds let run settings point the account at local test servers.
cmake --preset app
cmake --build --preset app
scripts/install-desktop-entry.sh build/app
exec build/app/bin/Velmora
