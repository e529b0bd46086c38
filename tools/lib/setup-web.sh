#!/usr/bin/env bash
# Installs from Debian's packages whatever building the game for the browser
# needs (Emscripten, which brings clang, binaryen and node), and with --tests
# whatever the browser test needs too: the three engines (Chromium, Firefox
# ESR, and WebKitGTK's WebDriver with its MiniBrowser), Xvfb for WebKit, a
# PulseAudio server for the engines that want somewhere to play their sound,
# and npm. Quiet and quick when all is there.
set -euo pipefail
cd "$(dirname "$0")/../.."
. tools/lib/quiet.sh
. tools/lib/apt.sh

packages=(cmake make emscripten)
if [[ "${1:-}" == "--tests" ]]; then
    packages+=(chromium firefox-esr webkit2gtk-driver xvfb pulseaudio)
    # A node from elsewhere may bring its own npm.
    command -v npm >/dev/null || packages+=(npm)
fi
aptInstall "${packages[@]}"
