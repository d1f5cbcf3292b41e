#!/usr/bin/env bash
# What a game costs while it waits and while only its clock runs: wake-ups of
# the main thread a second and CPU, against the bare clock windows, all in one
# run on one private Xvfb.
#
#   bench/despertares.sh [build-dir] [rounds]          (build/ and 2 by default)
#   ANTES=path/to/other/tolvin bench/despertares.sh ... also a game from another build
#
# Wake-ups are the voluntary context switches of the main thread
# (/proc/PID/task/PID/status): every time it slept and was woken, by a timer
# or by the X connection. CPU is the time on the processor of all threads
# (schedstat) over the wall time.
#
# For each game: stopped (just started, nothing clicked) for 5 s; running
# (Play and the first card clicked) for 10 s; running with its window
# unmapped, which a minimised window is to the X server, for 5 s. Then
# ventana_vacia --reloj (a 10 ms timer, the label set 25 times a second) and
# --reloj-cada-10 (set at every event) and --reloj-cada-40 (a 40 ms coarse
# timer setting it at every event, the game's rate) for 10 s each. With
# SIN_SHM=1 the game and --reloj-cada-40 once more without MIT-SHM
# (QT_XCB_NO_MITSHM=1), where a redraw needs no round trip to the server.
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
RONDAS=${2:-2}
TOLVIN=$BUILD/src/tolvin
VACIA=$BUILD/bench/ventana_vacia
for p in "$TOLVIN" "$VACIA" ${ANTES:+"$ANTES"}; do
    [[ -x $p ]] || { echo "missing $p" >&2; exit 1; }
done

source "$RAIZ/bench/xvfb.sh"
trap limpiar_actual EXIT
requerir Xvfb xdotool xwininfo
arrancar_xvfb
carga_media start

despertares() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status"; }

# medir LABEL PID SECONDS
medir() {
    local d0 n0 t0 d1 n1 t1
    d0=$(despertares "$2"); n0=$(ns_cpu "$2"); t0=$(date +%s%N)
    sleep "$3"
    d1=$(despertares "$2"); n1=$(ns_cpu "$2"); t1=$(date +%s%N)
    awk -v e="$1" -v d=$((d1 - d0)) -v n=$((n1 - n0)) -v t=$((t1 - t0)) 'BEGIN {
        printf "%-34s %7.1f wake-ups/s %7.2f %% of a core\n", e, d / (t / 1e9), n / t * 100 }'
}

juego() { # LABEL BINARY
    XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") XDG_DATA_HOME=$(mktemp -d "$TMPDIR_BANCO/datos.XXXX") \
        "$2" >"$TMPDIR_BANCO/juego.log" 2>&1 &
    PID_ACTUAL=$!
    local ventana
    ventana=$(xdotool search --sync --onlyvisible --name '^Tolvin$' | head -1)
    xdotool mousemove 1000 740
    sleep 2
    medir "$1, stopped" "$PID_ACTUAL" 5
    arrancar_reloj
    sleep 1
    medir "$1, clock running" "$PID_ACTUAL" 10
    xdotool windowunmap "$ventana"
    sleep 1
    medir "$1, running, window unmapped" "$PID_ACTUAL" 5
    kill "$PID_ACTUAL"; wait "$PID_ACTUAL" 2>/dev/null || true; PID_ACTUAL=
}

vacia() { # LABEL OPTION
    "$VACIA" "$2" >/dev/null 2>&1 &
    PID_ACTUAL=$!
    xdotool search --sync --onlyvisible --name '^Vacia$' >/dev/null
    xdotool mousemove 1000 740
    sleep 1.5
    medir "$1" "$PID_ACTUAL" 10
    kill "$PID_ACTUAL"; wait "$PID_ACTUAL" 2>/dev/null || true; PID_ACTUAL=
}

for ronda in $(seq "$RONDAS"); do
    echo "== round $ronda"
    [[ -z ${ANTES:-} ]] || juego "tolvin (other build)" "$ANTES"
    juego "tolvin" "$TOLVIN"
    vacia "ventana_vacia --reloj" --reloj
    vacia "ventana_vacia --reloj-cada-10" --reloj-cada-10
    vacia "ventana_vacia --reloj-cada-40" --reloj-cada-40
    if [[ -n ${SIN_SHM:-} ]]; then
        QT_XCB_NO_MITSHM=1 juego "tolvin, no MIT-SHM" "$TOLVIN"
        QT_XCB_NO_MITSHM=1 vacia "ventana_vacia --reloj-cada-40, no MIT-SHM" --reloj-cada-40
    fi
done
carga_media end
