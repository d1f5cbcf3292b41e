#!/usr/bin/env bash
# Pictures of every window in every state at device pixel ratios 1 and 2,
# and the comparison of two sets of them, e.g. from before and after a
# change.
#
#   bench/capturas.sh hacer <build-dir> <folder>     this build's pictures
#   bench/capturas.sh comparar <folder> <folder>     which pictures differ
#
# The pictures are drawn offscreen by bench/capturas (a fixed photo draw and
# a clock that moves only when told), in a data folder of their own. The
# comparison counts the differing pixels of each pair (ImageMagick's
# compare -metric AE) and lists the pictures found in one folder only.
set -euo pipefail

uso() { echo "usage: $0 hacer <build-dir> <folder> | comparar <folder> <folder>" >&2; exit 2; }
[[ $# -eq 3 ]] || uso

case "$1" in
hacer)
    programa=$2/bench/capturas
    [[ -x $programa ]] || { echo "missing $programa: build it first (cmake --build $2 --target capturas)" >&2; exit 1; }
    mkdir -p "$3"
    temporal=$(mktemp -d)
    trap 'rm -rf "$temporal"' EXIT
    for escala in 1 2; do
        mkdir -p "$temporal/datos$escala" "$temporal/xdg$escala"
        chmod 700 "$temporal/xdg$escala"
        QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=$escala XDG_DATA_HOME=$temporal/datos$escala \
            XDG_RUNTIME_DIR=$temporal/xdg$escala "$programa" "$3"
    done
    ls "$3"
    ;;
comparar)
    command -v compare >/dev/null || { echo "missing compare (ImageMagick)" >&2; exit 1; }
    distintas=0
    for a in "$2"/*.png; do
        nombre=$(basename "$a")
        b=$3/$nombre
        if [[ ! -f $b ]]; then
            echo "$nombre: only in $2"
            distintas=1
            continue
        fi
        # compare exits 1 when the pictures differ and prints the count to
        # stderr; 2 is a real failure (different sizes among others).
        pixeles=$(compare -metric AE "$a" "$b" null: 2>&1) || true
        if [[ $pixeles != 0 ]]; then
            echo "$nombre: $pixeles pixels differ"
            distintas=1
        else
            echo "$nombre: identical"
        fi
    done
    for b in "$3"/*.png; do
        [[ -f $2/$(basename "$b") ]] || { echo "$(basename "$b"): only in $3"; distintas=1; }
    done
    exit $distintas
    ;;
*) uso ;;
esac
