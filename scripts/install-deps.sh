#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (idempotent).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t packages < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
install_node_tools() {
  # The glTF validator the model check runs (tools/gltf-validator, npm).
  if [ ! -d "$here/../tools/gltf-validator/node_modules/gltf-validator" ]; then
    if ! command -v npm >/dev/null 2>&1; then
      DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq npm
    fi
    (cd "$here/../tools/gltf-validator" && npm ci --no-audit --no-fund)
  fi
  # The OpenID Certified identity provider of the account end-to-end test (tools/oidc-provider, npm).
  if [ ! -d "$here/../tools/oidc-provider/node_modules/oidc-provider" ]; then
    (cd "$here/../tools/oidc-provider" && npm ci --no-audit --no-fund)
  fi
}
if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#packages[@]} packages are installed."
  install_node_tools
  exit 0
fi
echo "Installing ${#missing[@]} packages: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
install_node_tools
