#!/usr/bin/env bash
# Start-up time of the game against a Qt window showing one line of text,
# from launch to the first frame with the program's picture, and the game's
# peak memory shortly after start.
#
#   bench/arranque.sh [build-dir] [runs]      (build/ and 20 by default)
#   ANTES=other-build-dir bench/arranque.sh    a game of another build in the
#                                              same rounds (or ANTES=its binary)
#   VACIA_ARGS= bench/arranque.sh ...          the reference without its label
#   BUS_SESION=1 bench/arranque.sh ...         inside a private session bus
#
# Each run starts the program on a private Xvfb (1024x768x24). The first
# frame is the first picture the program sends to the X server
# (bench/libprimer_cuadro.so, preloaded): Qt sends a window's backing store
# once every widget in it has painted, so that frame already holds the whole
# picture. The span from launch to the X server mapping the window is timed
# too, seen through a single xev client listening on the root window. The
# programs take turns, so that a burst of load on the machine hits all alike.
set -euo pipefail

# A desktop session has a session bus, which Qt's accessibility bridge
# connects to; without one, each program starts dbus-launch to find or make
# one. BUS_SESION=1 runs the whole series inside a bus of its own.
if [[ ${BUS_SESION:-} == 1 && -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    command -v dbus-run-session >/dev/null || { echo "missing dbus-run-session" >&2; exit 1; }
    exec dbus-run-session -- bash "$0" "$@"
fi

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
VECES=${2:-20}
VACIA_ARGS=${VACIA_ARGS---texto}
# TOLVIN=path times another build of the game, e.g. one from before a change;
# ANTES=path times one more game build in the same rounds, beside this one.
TOLVIN=${TOLVIN:-$BUILD/src/tolvin}
[[ -z ${ANTES:-} || ! -d $ANTES ]] || ANTES=$ANTES/src/tolvin
VACIA=$BUILD/bench/ventana_vacia
PRIMER=$BUILD/bench/libprimer_cuadro.so
for p in "$TOLVIN" "$VACIA" "$PRIMER"; do
    [[ -e $p ]] || { echo "missing $p: build it first (cmake --build $BUILD)" >&2; exit 1; }
done
(( VECES >= 20 )) || echo "note: fewer than 20 runs; the goal is read on at least 20" >&2
for h in Xvfb xev xwininfo stdbuf; do
    command -v "$h" >/dev/null || { echo "missing $h" >&2; exit 1; }
done

source "$RAIZ/bench/xvfb.sh"
XEV_PID=
PROG_PID=
limpiar() {
    if [[ -n $PROG_PID ]]; then kill "$PROG_PID" 2>/dev/null || true; fi
    if [[ -n ${XEV_PID:-} ]]; then kill "$XEV_PID" 2>/dev/null || true; fi
    if [[ -n $XVFB_PID ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$TMPDIR_BANCO"
}
trap limpiar EXIT

arrancar_xvfb

# One listener for the whole run; its lines are read as they come.
coproc XEV { exec stdbuf -oL xev -root -event substructure; }
sleep 0.3

ahora_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# Discards what the listener printed since the last run.
vaciar_xev() {
    local linea
    while read -r -t 0.05 linea <&"${XEV[0]}"; do :; done
}

# Runs one program and leaves its figures in MS, PINTA (its first frame, ms,
# or - when not timed) and RSS (kB), without a
# subshell: the listener's pipe is not passed on to one. The memory figure is VmHWM two
# seconds after the launch, the peak the process has reached by then.
medir() {
    local prog=$1 t0 t1 linea siguiente
    local args=()
    [[ $prog == "$VACIA" && -n ${VACIA_ARGS:-} ]] && read -r -a args <<<"$VACIA_ARGS"
    vaciar_xev
    local runtime
    runtime=$(mktemp -d "$TMPDIR_BANCO/xdg.XXXX")
    t0=$(ahora_us)
    XDG_RUNTIME_DIR=$runtime LD_PRELOAD=${PRIMER:+$PRIMER} "$prog" "${args[@]}" >/dev/null 2>"$runtime/stderr" &
    PROG_PID=$!
    t1=
    while read -r -t 20 linea <&"${XEV[0]}"; do
        if [[ $linea == MapNotify* ]]; then
            local visto
            visto=$(ahora_us)
            read -r -t 5 siguiente <&"${XEV[0]}" || true
            # Tooltips and menus are override-redirect windows; the main
            # window is not.
            if [[ $siguiente == *"override NO"* ]]; then t1=$visto; break; fi
        fi
    done
    [[ -n $t1 ]] || { echo "the window of $prog did not appear" >&2; exit 1; }
    local espera=$(( 2000000 - ($(ahora_us) - t0) ))
    (( espera > 0 )) && sleep "$(printf '%d.%06d' $((espera / 1000000)) $((espera % 1000000)))"
    local rss cuadro
    rss=$(awk '/^VmHWM:/ {print $2}' "/proc/$PROG_PID/status")
    cuadro=$(awk '/^PRIMER_CUADRO / {print $2; exit}' "$runtime/stderr")
    kill "$PROG_PID"
    wait "$PROG_PID" 2>/dev/null || true
    PROG_PID=
    MS="$(( (t1 - t0) / 1000 )).$(( (t1 - t0) % 1000 / 100 ))"
    PINTA=-
    [[ -z $cuadro ]] || PINTA="$(( (cuadro - t0) / 1000 )).$(( (cuadro - t0) % 1000 / 100 ))"
    RSS=$rss
}

mediana() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'; }

echo "Start-up to the first frame and to the mapped window, Xvfb $DISPLAY 1024x768x24, $VECES runs of each program"
[[ -n ${VACIA_ARGS:-} ]] && echo "reference: ventana_vacia $VACIA_ARGS"
if [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then echo "session bus: $DBUS_SESSION_BUS_ADDRESS"; else echo "no session bus"; fi
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# One unrecorded round of each warms the disk cache and the font cache.
medir "$TOLVIN"
medir "$VACIA"

printf '%-4s %10s %10s %10s %10s %14s %14s %10s %10s %14s\n' "n" "tolvin ms" "1st frame" "ref. ms" "1st frame" "tolvin RSS kB" "ref. RSS kB" "other ms" "1st frame" "other RSS kB"
for f in tolvin vacia antes rss_tolvin rss_vacia rss_antes cuadro_tolvin cuadro_vacia cuadro_antes; do : >"$TMPDIR_BANCO/$f"; done
[[ -z ${ANTES:-} ]] || { [[ -x $ANTES ]] || { echo "missing $ANTES" >&2; exit 1; }; medir "$ANTES"; }
for i in $(seq "$VECES"); do
    # Alternating which goes first keeps any drift of the machine's load
    # from favouring one of them.
    ma=- ra=- pa=-
    if (( i % 2 )); then
        medir "$TOLVIN"; mt=$MS rt=$RSS pt=$PINTA
        medir "$VACIA"; mv=$MS rv=$RSS pv=$PINTA
        [[ -z ${ANTES:-} ]] || { medir "$ANTES"; ma=$MS ra=$RSS pa=$PINTA; }
    else
        [[ -z ${ANTES:-} ]] || { medir "$ANTES"; ma=$MS ra=$RSS pa=$PINTA; }
        medir "$VACIA"; mv=$MS rv=$RSS pv=$PINTA
        medir "$TOLVIN"; mt=$MS rt=$RSS pt=$PINTA
    fi
    [[ $pt == - ]] || echo "$pt" >>"$TMPDIR_BANCO/cuadro_tolvin"
    [[ $pv == - ]] || echo "$pv" >>"$TMPDIR_BANCO/cuadro_vacia"
    [[ $pa == - ]] || echo "$pa" >>"$TMPDIR_BANCO/cuadro_antes"
    echo "$mt" >>"$TMPDIR_BANCO/tolvin"; echo "$mv" >>"$TMPDIR_BANCO/vacia"
    echo "$rt" >>"$TMPDIR_BANCO/rss_tolvin"; echo "$rv" >>"$TMPDIR_BANCO/rss_vacia"
    [[ -z ${ANTES:-} ]] || { echo "$ma" >>"$TMPDIR_BANCO/antes"; echo "$ra" >>"$TMPDIR_BANCO/rss_antes"; }
    printf '%-4s %10s %10s %10s %10s %14s %14s %10s %10s %14s\n' "$i" "$mt" "$pt" "$mv" "$pv" "$rt" "$rv" "$ma" "$pa" "$ra"
done

# median, then the spread: minimum-maximum
resumen() { printf '%s (%s-%s)' "$(mediana <"$1")" "$(sort -g "$1" | head -1)" "$(sort -g "$1" | tail -1)"; }
MT=$(mediana <"$TMPDIR_BANCO/tolvin")
MV=$(mediana <"$TMPDIR_BANCO/vacia")
RT=$(mediana <"$TMPDIR_BANCO/rss_tolvin")
RTMAX=$(sort -n "$TMPDIR_BANCO/rss_tolvin" | tail -1)
RV=$(mediana <"$TMPDIR_BANCO/rss_vacia")
[[ -s $TMPDIR_BANCO/cuadro_tolvin && -s $TMPDIR_BANCO/cuadro_vacia ]] || {
    echo "no first frame was timed: is $PRIMER preloaded?" >&2
    exit 1
}
CT=$(mediana <"$TMPDIR_BANCO/cuadro_tolvin")
CV=$(mediana <"$TMPDIR_BANCO/cuadro_vacia")
echo
echo "first frame, tolvin:   $(resumen "$TMPDIR_BANCO/cuadro_tolvin") ms"
echo "first frame, one line: $(resumen "$TMPDIR_BANCO/cuadro_vacia") ms"
awk -v t="$CT" -v v="$CV" 'BEGIN {r = t / v; printf "ratio of the medians:  %.2fx (goal <= 1.05x) %s\n", r, (r <= 1.05 ? "met" : "NOT MET")}'
echo "mapped, tolvin:        $(resumen "$TMPDIR_BANCO/tolvin") ms"
echo "mapped, one line:      $(resumen "$TMPDIR_BANCO/vacia") ms"
awk -v t="$MT" -v v="$MV" 'BEGIN {printf "its ratio:             %.2fx\n", t / v}'
awk -v r="$RT" -v m="$RTMAX" -v v="$RV" 'BEGIN {printf "VmHWM tolvin at 2 s:   median %.1f MB, maximum %.1f MB = %.2fx the reference window (goal <= 1.15x) %s\n", r / 1024, m / 1024, m / v, (m / v <= 1.15 ? "met" : "NOT MET")}'
awk -v r="$RV" 'BEGIN {printf "VmHWM reference:       median %.1f MB\n", r / 1024}'
if [[ -n ${ANTES:-} ]]; then
    echo "other build, first frame: $(resumen "$TMPDIR_BANCO/cuadro_antes") ms"
    awk -v t="$(mediana <"$TMPDIR_BANCO/cuadro_antes")" -v v="$CV" 'BEGIN {printf "its ratio:             %.2fx\n", t / v}'
    echo "other build, mapped:   $(resumen "$TMPDIR_BANCO/antes") ms"
    awk -v r="$(mediana <"$TMPDIR_BANCO/rss_antes")" -v v="$RV" 'BEGIN {printf "its VmHWM at 2 s:      median %.1f MB = %.2fx\n", r / 1024, r / v}'
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
