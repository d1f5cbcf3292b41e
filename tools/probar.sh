#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole test suite twice:
# plainly and under AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/dependencias.sh --pruebas

for variante in normal sanitizers; do
  dir=build/$variante
  opciones=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVIN_SANITIZERS=OFF)
  [[ $variante == sanitizers ]] && opciones[3]=-DTOLVIN_SANITIZERS=ON
  echo "== $variante"
  cmake -S . -B "$dir" "${opciones[@]}" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
  ctest --test-dir "$dir" --output-on-failure
done
