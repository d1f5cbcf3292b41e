#!/usr/bin/env bash
# Builds the game as someone who has never heard of Ninja would: CMake's
# default generator (Unix Makefiles), no options but the tests left out, in a
# scratch folder; then checks that the program and the data file of its
# pictures are there, and that the program starts far enough to answer
# --version.
#
# Usage: probar_make.sh SOURCE_DIR SCRATCH_DIR [COMPILER_LAUNCHER]
set -euo pipefail
fuentes=$1 destino=$2 lanzador=${3:-}

# A generator chosen in the environment would hide what the default does.
unset CMAKE_GENERATOR CMAKE_GENERATOR_PLATFORM CMAKE_GENERATOR_TOOLSET
rm -rf "$destino"
opciones=(-DBUILD_TESTING=OFF)
[[ -z $lanzador ]] || opciones+=("-DCMAKE_CXX_COMPILER_LAUNCHER=$lanzador")
cmake -S "$fuentes" -B "$destino" "${opciones[@]}"
generador=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$destino/CMakeCache.txt")
[[ $generador == "Unix Makefiles" ]] ||
  { echo "FAIL: the default generator here is '$generador', not Unix Makefiles" >&2; exit 1; }
cmake --build "$destino" -j"$(nproc)"

fallos=0
falla() { echo "FAIL: $*" >&2; fallos=$((fallos + 1)); }
[[ -x $destino/src/tolvin ]] || falla "no program at $destino/src/tolvin"
[[ -s $destino/share/tolvin/tolvin.rcc ]] || falla "no data file at $destino/share/tolvin/tolvin.rcc"
if [[ -x $destino/src/tolvin ]]; then
  version=$("$destino/src/tolvin" --version) || falla "tolvin --version failed"
  [[ ${version:-} == *[0-9].[0-9]*.[0-9]* ]] || falla "tolvin --version said '${version:-}'"
fi
((fallos == 0)) || exit 1
rm -rf "$destino"
echo "built with Unix Makefiles: program and data file in place"
