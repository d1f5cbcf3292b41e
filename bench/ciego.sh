#!/usr/bin/env bash
# A blind player with perfect memory plays a whole game of 16 cards under
# the real screen reader, Orca, with keys alone (bench/jugador_ciego.py):
# keys, spoken words and seconds of speech. Pass --antes for a build whose
# cards read "Carta 7, descubierta: ...", --castellano for a desktop (Orca
# and the game) in Spanish, as a Spanish player runs it: Orca then names
# roles and keys in Spanish; --sin-p for a build whose way back to the
# previous face-down card is Shift+N alone.
#   bash bench/ciego.sh path/to/tolvin [--antes] [--sin-p] [--castellano]
set -euo pipefail
binario=$(realpath "${1:?usage: ciego.sh path/to/tolvin [--antes] [--castellano]}")
shift
argumentos=()
for a in "$@"; do
  if [[ $a == --castellano ]]; then
    locale -a | grep -qiEx 'es_ES.utf-?8' ||
      { echo "SKIP: no es_ES.UTF-8 locale (localedef -i es_ES -f UTF-8 es_ES.UTF-8)"; exit 77; }
    export LANG=es_ES.UTF-8 LANGUAGE=es
  else
    argumentos+=("$a")
  fi
done
aqui=$(cd "$(dirname "$0")" && pwd)
source "$aqui/../tests/orca/sesion_orca.sh"
$python "$aqui/jugador_ciego.py" "$tmp/orca.out" "${argumentos[@]}"
