#!/usr/bin/env bash
# Asks the real game for text over AT-SPI, as a screen reader does: plays a
# game of four cards through press actions alone, then queries the name box of
# the hall of fame at every offset of the proposed name. Runs the game under
# its own Xvfb, session bus and accessibility bus; exits 77 (skipped) when
# those tools are missing.
set -euo pipefail
binario=${1:?usage: probar_atspi.sh path/to/tolvin}
aqui=$(cd "$(dirname "$0")" && pwd)

# Debian's own Python, which python3-pyatspi installs into.
python=/usr/bin/python3
for herramienta in Xvfb dbus-launch xdotool $python; do
  command -v "$herramienta" >/dev/null || { echo "SKIP: $herramienta is missing"; exit 77; }
done
lanzador=/usr/libexec/at-spi-bus-launcher
[[ -x $lanzador ]] || { echo "SKIP: at-spi2-core is missing"; exit 77; }
$python -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is missing"; exit 77; }

tmp=$(mktemp -d)
mkdir -m 700 "$tmp/rt" "$tmp/datos"
pids=()
terminar() {
  # The game first, and for good: one that hangs handles no signal.
  [[ -n ${juego:-} ]] && kill -KILL "$juego" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [[ -n ${DBUS_SESSION_BUS_PID:-} ]] && kill "$DBUS_SESSION_BUS_PID" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap terminar EXIT

# -noreset: dbus-launch is the server's first client and leaves at once; a
# server that resets then drops whoever connects during the reset.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$tmp/pantalla" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $tmp/pantalla ]] && break; sleep 0.1; done
[[ -s $tmp/pantalla ]] || { echo "FAIL: Xvfb did not start"; exit 1; }

export DISPLAY=:$(cat "$tmp/pantalla") XDG_RUNTIME_DIR=$tmp/rt XDG_DATA_HOME=$tmp/datos
eval "$(dbus-launch --sh-syntax)"
"$lanzador" --launch-immediately >/dev/null 2>&1 &
pids+=($!)

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$binario" >"$tmp/juego.log" 2>&1 &
juego=$!
pids+=($juego)
xdotool search --sync --onlyvisible --pid "$juego" >/dev/null

$python "$aqui/consultar_nombre.py"
# The game answered everything and is still there.
kill -0 "$juego"
