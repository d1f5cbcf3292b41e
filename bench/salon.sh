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
PROG=$BUILD/bench/abrir_salon
[[ -x $PROG ]] || { echo "missing $PROG: build it first (cmake --build $BUILD --target abrir_salon)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "missing Xvfb" >&2; exit 1; }

source "$RAIZ/bench/xvfb.sh"
limpiar() {
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$TMPDIR_BANCO"
}
trap limpiar EXIT

arrancar_xvfb
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for entradas in 24 32767; do
    XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") XDG_DATA_HOME=$TMPDIR_BANCO/datos "$PROG" "$entradas" "$VECES"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
