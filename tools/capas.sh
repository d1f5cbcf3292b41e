#!/usr/bin/env bash
# Checks that the code in src/ includes only what its folder may use:
#   game/      game/ alone, and no Qt
#   platform/  platform/ alone
#   records/, pictures/, about/   themselves, game/ and platform/
#   window/    anything in src/ but main.cpp
# and that game/ uses no Qt and records/ no widgets but in FormRecords.
# main.cpp may include anything. Prints each include that breaks the order
# and exits 1 if there is one.
#
#   bash tools/capas.sh [src folder]
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

permitidas() {
    case "$1" in
    game) echo "game" ;;
    platform) echo "platform" ;;
    records | pictures | about) echo "$1 game platform" ;;
    window) echo "window records pictures about game platform" ;;
    esac
}

fallos=0
for carpeta in game platform records pictures about window; do
    permitidas=" $(permitidas "$carpeta") "
    while IFS= read -r linea; do
        archivo="${linea%%:*}"
        incluida="$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$linea")"
        destino="${incluida%%/*}"
        if [[ "$permitidas" != *" $destino "* ]]; then
            echo "$archivo includes $incluida: $carpeta/ may use only$permitidas" >&2
            fallos=1
        fi
    done < <(grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$carpeta"/*.h "$carpeta"/*.cpp || true)
done

# The rules stay free of the toolkit, so that they can be tried and used
# with nothing of it.
if grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' game/*.h game/*.cpp >&2; then
    echo "game/ includes Qt above" >&2
    fallos=1
fi

# In records/ only the hall-of-fame window is made of widgets; the rest runs
# on the writer thread and inside exit() as well.
if grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*<\(QWidget\|QApplication\|QDialog\|QtWidgets\)' \
    $(ls records/*.h records/*.cpp | grep -v '/FormRecords\.') >&2; then
    echo "records/ uses widgets outside FormRecords above" >&2
    fallos=1
fi

if [[ $fallos == 0 ]]; then
    echo "src/ includes follow game < platform < records, pictures, about < window < main.cpp"
fi
exit $fallos
