#!/usr/bin/env bash
# The running clock's CPU seconds against a bare Qt window setting the same
# label every 40 ms (ventana_vacia --reloj-cada-40), in paired runs on one
# private Xvfb; the goal is at most 1.05x, median of the rounds.
#
#   bench/reloj_cpu.sh [build-dir] [rounds] [seconds]   (build/, 5 and 60 by default)
#   ANTES=other-build-dir bench/reloj_cpu.sh ...        a game of another build
#                                                       in the same rounds
#
# CPU is the time on the processor of all the program's threads
# (/proc/PID/task/*/schedstat) over the measured span. A round measures the
# game (Play and the first card clicked, so only its clock runs), the bare
# window and, with ANTES, the other game, one after the other; the order
# turns round from round to round so that a drift of the machine's load
# hurts neither side. Each round's ratio is the game's CPU over the bare
# window's in that round.
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
RONDAS=${2:-5}
SEGUNDOS=${3:-60}
TOLVIN=$BUILD/src/tolvin
VACIA=$BUILD/bench/ventana_vacia
OTRO=${ANTES:+$ANTES/src/tolvin}
for p in "$TOLVIN" "$VACIA" ${OTRO:+"$OTRO"}; do
    [[ -x $p ]] || { echo "missing $p: build it first" >&2; exit 1; }
done

source "$RAIZ/bench/xvfb.sh"
trap limpiar_actual EXIT
requerir Xvfb xdotool xwininfo import md5sum
arrancar_xvfb
carga_media start


# CPU seconds of PID over SEGUNDOS into CPU, checking that its clock runs
# throughout. No subshell: the clean-up must know every program started.
medir() { # PID
    local n0 n1 antes despues
    antes=$(franja); sleep 0.3; despues=$(franja)
    [[ $antes != "$despues" ]] || { echo "the clock is not running" >&2; exit 1; }
    n0=$(ns_cpu "$1")
    sleep "$SEGUNDOS"
    n1=$(ns_cpu "$1")
    antes=$(franja); sleep 0.3; despues=$(franja)
    [[ $antes != "$despues" ]] || { echo "the clock stopped during the measurement" >&2; exit 1; }
    CPU=$(awk -v n=$((n1 - n0)) 'BEGIN {printf "%.3f\n", n / 1e9}')
}

terminar() {
    kill "$PID_ACTUAL"; wait "$PID_ACTUAL" 2>/dev/null || true; PID_ACTUAL=
}

juego() { # BINARY
    XDG_RUNTIME_DIR=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX") XDG_DATA_HOME=$(mktemp -d "$TMPDIR_BANCO/datos.XXXX") \
        "$1" >"$TMPDIR_BANCO/juego.log" 2>&1 &
    PID_ACTUAL=$!
    xdotool search --sync --onlyvisible --name '^Tolvin$' >/dev/null
    sleep 1
    arrancar_reloj
    sleep 1.5
    medir "$PID_ACTUAL"
    terminar
}

vacia() {
    "$VACIA" --reloj-cada-40 >/dev/null 2>&1 &
    PID_ACTUAL=$!
    xdotool search --sync --onlyvisible --name '^Vacia$' >/dev/null
    xdotool mousemove 1000 740
    sleep 1.5
    medir "$PID_ACTUAL"
    terminar
}

mediana() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.3f\n", (v[NR/2]+v[NR/2+1])/2}'; }

echo "CPU seconds over $SEGUNDOS s with the clock running, $RONDAS rounds"
printf '%-6s %10s %10s %8s %10s %8s\n' round tolvin bare ratio other ratio
: >"$TMPDIR_BANCO/r"; : >"$TMPDIR_BANCO/ra"; : >"$TMPDIR_BANCO/t"; : >"$TMPDIR_BANCO/v"; : >"$TMPDIR_BANCO/a"
for ronda in $(seq "$RONDAS"); do
    a=-
    if (( ronda % 2 )); then
        juego "$TOLVIN"; t=$CPU
        vacia; v=$CPU
        [[ -z $OTRO ]] || { juego "$OTRO"; a=$CPU; }
    else
        [[ -z $OTRO ]] || { juego "$OTRO"; a=$CPU; }
        vacia; v=$CPU
        juego "$TOLVIN"; t=$CPU
    fi
    r=$(awk -v t="$t" -v v="$v" 'BEGIN {printf "%.3f", t / v}')
    ra=-
    [[ $a == - ]] || ra=$(awk -v a="$a" -v v="$v" 'BEGIN {printf "%.3f", a / v}')
    printf '%-6s %10s %10s %8s %10s %8s\n' "$ronda" "$t" "$v" "$r" "$a" "$ra"
    echo "$t" >>"$TMPDIR_BANCO/t"; echo "$v" >>"$TMPDIR_BANCO/v"; echo "$r" >>"$TMPDIR_BANCO/r"
    [[ $a == - ]] || { echo "$a" >>"$TMPDIR_BANCO/a"; echo "$ra" >>"$TMPDIR_BANCO/ra"; }
done
echo
echo "median CPU seconds: tolvin $(mediana <"$TMPDIR_BANCO/t"), bare window $(mediana <"$TMPDIR_BANCO/v")"
awk -v r="$(mediana <"$TMPDIR_BANCO/r")" 'BEGIN {
    printf "median of the ratios: %.3fx (goal <= 1.05x) %s\n", r, (r <= 1.05 ? "met" : "NOT MET") }'
if [[ -s $TMPDIR_BANCO/a ]]; then
    echo "other build: median CPU seconds $(mediana <"$TMPDIR_BANCO/a"), median of its ratios $(mediana <"$TMPDIR_BANCO/ra")x"
fi
carga_media end
