#!/usr/bin/env bash
# Click on the about icon to the about window on screen, on a private Xvfb
# (1024x768x24); the timing itself is done by abrir_acercade.
#
#   bench/acercade.sh [build-dir] [runs]      (build/ and 20 by default)
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
VECES=${2:-20}
PROG=$BUILD/bench/abrir_acercade
[[ -x $PROG ]] || { echo "missing $PROG: build it first (cmake --build $BUILD --target abrir_acercade)" >&2; exit 1; }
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
XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") "$PROG" "$VECES"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
