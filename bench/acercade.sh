#!/usr/bin/env bash
# Click on the about icon to the about window on screen, on a private Xvfb
# (1024x768x24); the timing itself is done by abrir_acercade.
#
#   bench/acercade.sh [build-dir] [runs]      (build/ and 20 by default)
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
VECES=${2:-20}
source "$RAIZ/bench/xvfb.sh"
preparar_programa "$BUILD" abrir_acercade

XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") "$PROG" "$VECES"
carga_media end
