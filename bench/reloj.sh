#!/usr/bin/env bash
# What the running game clock costs, and how well it keeps time.
#
#   bench/reloj.sh [build-dir] [seconds-of-drift]     (build/ and 60 by default)
#   VACIA=path/to/ventana_vacia bench/reloj.sh ...   the reference from another build
#
# (a) The real game on a private Xvfb: Play and the first card are clicked
#     with xdotool, which starts the clock; then the CPU time the game uses
#     over 10 s, while only the clock runs, is read from /proc.
# (a') The same measurement of bench/ventana_vacia --reloj: the clock in a
#     bare Qt window, set from a 10 ms timer; the floor to compare (a) with.
# (b) bench/deriva_reloj on the same X server: the game clock against the
#     wall clock over the given number of seconds.
# (c) the same while the process is starved of the processor: stopped with
#     SIGSTOP for 100 ms in every 500 ms.
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
DURACION=${2:-60}
TOLVIN=$BUILD/src/tolvin
DERIVA=$BUILD/bench/deriva_reloj
VACIA=${VACIA:-$BUILD/bench/ventana_vacia}
MUESTRA=10
for p in "$TOLVIN" "$DERIVA" "$VACIA"; do
    [[ -x $p ]] || { echo "missing $p: build it first (cmake --build $BUILD)" >&2; exit 1; }
done

source "$RAIZ/bench/xvfb.sh"
JUEGO_PID=
limpiar() {
    if [[ -n $JUEGO_PID ]]; then kill "$JUEGO_PID" 2>/dev/null || true; fi
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$TMPDIR_BANCO"
}
trap limpiar EXIT
requerir Xvfb xdotool xwininfo import md5sum

arrancar_xvfb

HZ=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks (fields 14 and 15 of stat; the
# command name in field 2 may hold spaces, so it is cut off first).
ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

echo "== (a) CPU with only the clock running, Xvfb $DISPLAY 1024x768x24"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") "$TOLVIN" >"$TMPDIR_BANCO/tolvin.log" 2>&1 &
JUEGO_PID=$!
xdotool search --sync --onlyvisible --name '^Tolvin$' >/dev/null
sleep 1
arrancar_reloj
sleep 1.5
antes=$(franja); sleep 0.3; despues=$(franja)
if [[ $antes == "$despues" ]]; then
    echo "the screen does not change: the clock is not running" >&2
    exit 1
fi

# The CPU of a process and of Xvfb over $MUESTRA s, while the top strip of
# the screen keeps changing.
medir() {
    local nombre=$1 pid=$2 meta=${3:-}
    local t0 k0 n0 x0 t1 k1 n1 x1 antes despues
    t0=$(date +%s%N); k0=$(ticks "$pid"); n0=$(ns_cpu "$pid"); x0=$(ns_cpu "$XVFB_PID")
    sleep "$MUESTRA"
    t1=$(date +%s%N); k1=$(ticks "$pid"); n1=$(ns_cpu "$pid"); x1=$(ns_cpu "$XVFB_PID")
    antes=$(franja); sleep 0.3; despues=$(franja)
    [[ $antes != "$despues" ]] || { echo "the clock stopped during the measurement" >&2; exit 1; }
    awk -v k=$((k1 - k0)) -v hz="$HZ" -v n=$((n1 - n0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
        -v nombre="$nombre" -v meta="$meta" 'BEGIN {
        pared = t / 1e9
        cpu = n / 1e9 / pared * 100
        printf "wall:                       %.2f s\n", pared
        printf "%-28s%d ticks of 1/%d s = %.2f %% of a core\n", nombre ", utime+stime:", k, hz, k / hz / pared * 100
        printf "%-28s%.1f ms = %.2f %% of a core", nombre ", schedstat:", n / 1e6, cpu
        if (meta != "") printf " (goal < %s %%) %s", meta, (cpu < meta ? "met" : "NOT MET")
        printf "\n"
        printf "Xvfb (drawing the clock):   %.1f ms = %.2f %% of a core\n", x / 1e6, x / 1e9 / pared * 100
    }'
}

medir tolvin "$JUEGO_PID" 1
kill "$JUEGO_PID"; wait "$JUEGO_PID" 2>/dev/null || true; JUEGO_PID=

echo
echo "== (a') the same clock in a bare Qt window (ventana_vacia --reloj), the reference"
"$VACIA" --reloj >/dev/null 2>&1 &
JUEGO_PID=$!
xdotool search --sync --onlyvisible --name '^Vacia$' >/dev/null
xdotool mousemove 1000 740
sleep 1.5
medir ventana_vacia "$JUEGO_PID"
kill "$JUEGO_PID"; wait "$JUEGO_PID" 2>/dev/null || true; JUEGO_PID=

echo
echo "== (b) drift of the game clock against the wall clock, $DURACION s"
XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") "$DERIVA" "$DURACION"

echo
echo "== (c) the same, the process stopped for 100 ms in every 500 ms, $DURACION s"
XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") "$DERIVA" "$DURACION" &
DERIVA_PID=$!
(
    while sleep 0.4 && kill -STOP "$DERIVA_PID" 2>/dev/null; do
        sleep 0.1
        kill -CONT "$DERIVA_PID" 2>/dev/null || break
    done
) &
HAMBRE_PID=$!
wait "$DERIVA_PID"
kill "$HAMBRE_PID" 2>/dev/null || true
