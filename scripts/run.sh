#!/usr/bin/env bash
# Installs what is needed, builds, and starts Velmora.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target Velmora
scripts/install-desktop-entry.sh build/default
exec build/default/bin/Velmora
