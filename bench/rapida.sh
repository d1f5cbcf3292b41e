#!/usr/bin/env bash
# Wall time of the quick tier (ctest -L rapida -j2), median of a few runs,
# on an otherwise idle machine and with two busy loops beside it, which is
# what a two-core machine shared with another build looks like. The goals
# are under 10 s idle and under 20 s beside the loops.
#
#   bench/rapida.sh [build-dir] [runs]              (build/ and 3 by default)
#   ANTES=other-build-dir bench/rapida.sh ...       another build's quick tier,
#                                                   in the same rounds
#
# The build folders must be built. A failing test is reported, since a tier
# that fails early is no measure of one that passes.
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$RAIZ/build}
VECES=${2:-3}
for b in "$BUILD" ${ANTES:+"$ANTES"}; do
    [[ -f $b/CTestTestfile.cmake ]] || { echo "missing $b/CTestTestfile.cmake: configure and build it first" >&2; exit 1; }
done

OCUPADOS=()
limpiar() {
    local p
    for p in "${OCUPADOS[@]}"; do kill "$p" 2>/dev/null || true; done
    OCUPADOS=()
}
trap limpiar EXIT

# Seconds of wall time of one run of the tier in build folder $1.
tier() {
    local t0 t1
    mkdir -p "$1/Testing"
    t0=$EPOCHREALTIME
    if ! ctest --test-dir "$1" -L rapida -j2 >"$1/Testing/rapida.log" 2>&1; then
        echo "the quick tier failed in $1 (see $1/Testing/rapida.log)" >&2
    fi
    t1=$EPOCHREALTIME
    awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.2f\n", b - a}'
}

mediana() { sort -g | awk '{v[NR]=$1} END {if (NR % 2) print v[(NR+1)/2]; else printf "%.2f\n", (v[NR/2]+v[NR/2+1])/2}'; }

medir() { # label
    local este=() otro=() i
    for i in $(seq "$VECES"); do
        este+=("$(tier "$BUILD")")
        [[ -z ${ANTES:-} ]] || otro+=("$(tier "$ANTES")")
    done
    printf '%-24s this build %s s (runs: %s)' "$1" "$(printf '%s\n' "${este[@]}" | mediana)" "${este[*]}"
    [[ -z ${ANTES:-} ]] || printf ', other build %s s (runs: %s)' "$(printf '%s\n' "${otro[@]}" | mediana)" "${otro[*]}"
    echo
}

echo "ctest -L rapida -j2, median of $VECES runs; load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
# One run unrecorded: the page cache and the font cache warm.
tier "$BUILD" >/dev/null
medir "idle (goal < 10 s)"
for _ in 1 2; do
    bash -c 'while :; do :; done' &
    OCUPADOS+=($!)
done
medir "two busy loops (< 20 s)"
limpiar
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
