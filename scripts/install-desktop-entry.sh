#!/usr/bin/env bash
# Puts Velmora into the desktop's application menu: a .desktop entry and the
# logo as its icon, both in the user's own folders. Usage:
#   scripts/install-desktop-entry.sh [build dir]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/default}" && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
apps="$data/applications"
icons="$data/icons/hicolor/256x256/apps"
mkdir -p "$apps" "$icons"
logo="$build/tools/assetgen/assets/logo.png"
[ -f "$logo" ] && cp "$logo" "$icons/velmora.png"
cat >"$apps/velmora.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Velmora
Comment=Let chance decide: coin, wheel, dice and small games
Exec="$build/bin/Velmora"
Icon=velmora
Terminal=false
Categories=Game;
StartupWMClass=Velmora
ENTRY
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$apps" >/dev/null 2>&1 || true
echo "installed $apps/velmora.desktop"
