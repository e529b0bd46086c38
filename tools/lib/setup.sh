#!/usr/bin/env bash
# Installs from Debian's packages whatever building the game needs, and with
# --tests whatever the tests need too. Quiet and quick when all is there.
set -euo pipefail

packages=(cmake g++ make pkg-config)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(googletest libgtest-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils appstream curl)
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

missing=()
for package in "${packages[@]}"; do
    installed "$package" || missing+=("$package")
done
# Either SDL 1.2 will do: the classic library, or the compatibility library that
# newer distributions ship in its place.
need_sdl=false
installed libsdl1.2-dev || installed libsdl1.2-compat-dev || need_sdl=true
[[ ${#missing[@]} -eq 0 && $need_sdl == false ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
if $need_sdl; then
    # The listing is read whole before it is searched: under pipefail, grep -q
    # leaving the pipe at its first match can fail apt-cache with SIGPIPE, which
    # would take the classic library for missing.
    listing=$(apt-cache show libsdl1.2-dev 2>/dev/null || true)
    if grep -q '^Version:' <<<"$listing"; then
        missing+=(libsdl1.2-dev)
    else
        missing+=(libsdl1.2-compat-dev)
    fi
fi
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
