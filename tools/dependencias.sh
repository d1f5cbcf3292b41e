#!/usr/bin/env bash
# Installs the Debian packages that are still missing: those to build and play
# the game (Qt's Wayland platform among them, or the game runs through
# XWayland on a Wayland desktop), with --pruebas also those the test suite
# needs (an X server and tools to drive the game, weston, the Wayland
# compositor the end-to-end tests also play under, the accessibility bus and
# its Python bindings that a screen reader's queries go through, the Orca
# screen reader with its speech (speech-dispatcher and espeak-ng, played to a
# null sound device), and the validators and Debian tools of the packaging
# test: cpack -G DEB needs dpkg-shlibdeps and file, and lintian reviews the
# .deb), and with --fuzz the compiler and runtime of the fuzz target.
set -euo pipefail

paquetes=(cmake ninja-build g++ qt6-base-dev pkgconf libxcb1-dev fonts-liberation qt6-wayland)
case ${1:-} in
  --pruebas) paquetes+=(xvfb xdotool imagemagick x11-utils openbox weston
                        at-spi2-core dbus-x11 python3-pyatspi
                        orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng
                        desktop-file-utils appstream dpkg-dev file lintian) ;;
  --fuzz) paquetes+=(clang libclang-rt-14-dev) ;;
esac

faltan=()
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
((${#faltan[@]})) || exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${faltan[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${faltan[@]}" >/dev/null
