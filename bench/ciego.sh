#!/usr/bin/env bash
# A blind player with perfect memory plays a whole game of 16 cards under
# the real screen reader, Orca, with keys alone (bench/jugador_ciego.py):
# keys, spoken words and seconds of speech. Pass --antes for a build whose
# cards read "Carta 7, descubierta: ...".
#   bash bench/ciego.sh path/to/tolvin [--antes]
set -euo pipefail
binario=$(realpath "${1:?usage: ciego.sh path/to/tolvin [--antes]}")
shift
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/../tests/orca/sesion_orca.sh"
$python "$aqui/jugador_ciego.py" "$tmp/orca.out" "$@"
