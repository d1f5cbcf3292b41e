#!/usr/bin/env bash
# Plays games with the keyboard alone while the real screen reader, Orca,
# listens (tests/orca/sesion_orca.sh), and checks what it speaks.
set -euo pipefail
binario=$(realpath "${1:?usage: probar_orca.sh path/to/tolvin}")

aqui=$(cd "$(dirname "$0")" && pwd)

source "$aqui/sesion_orca.sh"

$python "$aqui/jugar_con_orca.py" "$tmp/orca.out"
kill -0 "$juego"
