#!/usr/bin/env bash
# Plays games with the keyboard alone while the real screen reader, Orca,
# listens (tests/orca/sesion_orca.sh), and checks what it speaks.
set -euo pipefail
binario=$(realpath "${1:?usage: probar_orca.sh path/to/tolvin}")
# About one deal in fifteen has no failed pair, and the manual turn cannot be
# heard: the player exits with 3, and a fresh session deals again.
if [[ -z ${TOLVIN_ORCA_RONDA:-} ]]; then
  for ronda in 1 2 3; do
    estado=0
    TOLVIN_ORCA_RONDA=$ronda bash "$0" "$binario" || estado=$?
    [[ $estado -eq 3 ]] || exit "$estado"
    echo "a deal with no failed pair: dealing again in a new session"
  done
  exit 1
fi

aqui=$(cd "$(dirname "$0")" && pwd)

# The game starts on a loaded machine (sesion_orca.sh).
TOLVIN_ORCA_CARGA=1
source "$aqui/sesion_orca.sh"

$python "$aqui/jugar_con_orca.py" "$tmp/orca.out"
kill -0 "$juego"
