#!/usr/bin/env bash
# Click on the clock to the hall of fame on screen, with 24 and with 32767
# entries, on a private Xvfb (1024x768x24); the timing itself is done by
# abrir_salon.
#
#   bench/salon.sh [build-dir] [runs]      (build/ and 20 by default)
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
VECES=${2:-20}
source "$RAIZ/bench/xvfb.sh"
preparar_programa "$BUILD" abrir_salon

for entradas in 24 32767; do
    XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") XDG_DATA_HOME=$TMPDIR_BANCO/datos "$PROG" "$entradas" "$VECES"
done
carga_media end
