#!/usr/bin/env bash
# Installs from Debian's packages whatever building the game for the browser
# needs (Emscripten, which brings clang, binaryen and node), and with --tests
# whatever the browser test needs too (Chromium, npm). Quiet and quick when all
# is there.
set -euo pipefail

packages=(cmake make emscripten)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(chromium)
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
# A node from elsewhere may bring its own npm.
if [[ "${1:-}" == "--tests" ]] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Other installs may hold dpkg's lock for a while; wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${sudo[@]}" "${apt[@]}" update -qq
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
