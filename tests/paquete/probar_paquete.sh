#!/usr/bin/env bash
# Installs the built game into a scratch prefix and builds its Debian package,
# then checks what a distribution would: exactly the expected files, a desktop
# entry and metainfo that the freedesktop and AppStream validators accept
# without errors or warnings, entries that agree with each other and with the
# project's version (metainfo, changelog, manual page), a copyright file that
# covers every picture, and a .deb holding the same files that depends on Qt
# and the font.
#
# Usage: probar_paquete.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
construccion=$1 fuentes=$2 version=$3
id=org.tolvin.Tolvin

for herramienta in cmake cpack desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps file; do
  command -v "$herramienta" >/dev/null ||
    { echo "missing $herramienta: run tools/dependencias.sh --pruebas" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $*" >&2; fallos=$((fallos + 1)); }

esperados=(
  bin/tolvin
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/16x16/apps/$id.png
  share/icons/hicolor/32x32/apps/$id.png
  share/icons/hicolor/48x48/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
  share/doc/tolvin/README.md
  share/doc/tolvin/CREDITOS.md
  share/doc/tolvin/LICENSE
  share/doc/tolvin/copyright
  share/doc/tolvin/changelog.gz
  share/man/man6/tolvin.6.gz
)
lista_esperada=$(printf '%s\n' "${esperados[@]}" | sort)

# --- cmake --install ---------------------------------------------------------
unset DESTDIR
prefijo=$tmp/prefijo
cmake --install "$construccion" --prefix "$prefijo" >/dev/null
instalados=$(cd "$prefijo" && find . ! -type d | sed 's|^\./||' | sort)
[[ $instalados == "$lista_esperada" ]] ||
  falla "installed files differ from the expected ones:
$(diff <(echo "$lista_esperada") <(echo "$instalados") || true)"

escritorio=$prefijo/share/applications/$id.desktop
metainfo=$prefijo/share/metainfo/$id.metainfo.xml

salida=$(desktop-file-validate "$escritorio" 2>&1) || falla "desktop-file-validate failed: $salida"
grep -Ei 'error|warning' <<<"$salida" && falla "desktop-file-validate complains"

salida=$(appstreamcli validate --no-net "$metainfo" 2>&1) || falla "appstreamcli validate failed: $salida"
grep -E '^[EW]:' <<<"$salida" && falla "appstreamcli validate complains"
# The tree check also finds the desktop entry that the metainfo launches.
salida=$(appstreamcli validate-tree --no-net "$prefijo" 2>&1) || falla "appstreamcli validate-tree failed: $salida"
grep -E '^ *[EW]:' <<<"$salida" && falla "appstreamcli validate-tree complains"
grep -q "$id.metainfo.xml" <<<"$salida" || falla "appstreamcli validate-tree found no metainfo: $salida"

# The three files name each other: the menu runs the installed binary and
# shows the installed icon, and software centres launch the desktop entry.
clave() { sed -n "s/^$1=//p" "$escritorio"; }
[[ -n $(clave Exec) && -f $prefijo/bin/$(clave Exec) && -x $prefijo/bin/$(clave Exec) ]] ||
  falla "Exec=$(clave Exec) is not the installed binary"
[[ $(clave Icon) == "$id" ]] || falla "Icon=$(clave Icon), not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  falla "the metainfo does not launch $id.desktop"
grep -q "<id>$id</id>" "$metainfo" || falla "the metainfo id is not $id"
ultima=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
[[ $ultima == "$version" ]] || falla "newest release in the metainfo is $ultima, the project is $version"

ultima=$(gzip -dc "$prefijo/share/doc/tolvin/changelog.gz" | sed -n '1s/^tolvin (\([^)]*\)).*/\1/p')
[[ $ultima == "$version" ]] || falla "newest entry in the changelog is $ultima, the project is $version"
man_version=$(gzip -dc "$prefijo/share/man/man6/tolvin.6.gz" | sed -n 's/^\.TH .*"Tolvin \([^"]*\)".*/\1/p')
[[ $man_version == "$version" ]] || falla "the manual page is for Tolvin $man_version, the project is $version"

for lado in 16 32 48 256; do
  file "$prefijo/share/icons/hicolor/${lado}x$lado/apps/$id.png" | grep -q "PNG image data, $lado x $lado," ||
    falla "the ${lado}x$lado icon is not a $lado-pixel PNG"
done

# --- the copyright file --------------------------------------------------------
# Every picture must fall under a Files paragraph of its own (not just the
# catch-all "*", which is the code's licence), and every licence named there
# needs its own License paragraph.
copyright=$fuentes/packaging/copyright
mapfile -t patrones < <(awk '
  /^Files:/ { f = 1; sub(/^Files:[ \t]*/, ""); print; next }
  f && /^[ \t]/ { print; next }
  { f = 0 }' "$copyright" | tr ' \t' '\n\n' | grep -v '^$' | grep -vx '\*')
while IFS= read -r dibujo; do
  cubierto=
  for p in "${patrones[@]}"; do
    # shellcheck disable=SC2053  # the pattern is meant to glob
    [[ $dibujo == $p ]] && { cubierto=1; break; }
  done
  [[ -n $cubierto ]] || falla "$dibujo has no Files paragraph in packaging/copyright"
done < <(cd "$fuentes" && find assets -type f \( -name '*.png' -o -name '*.jpg' \) | sort)
while IFS= read -r licencia; do
  grep -qx "License: $licencia" "$copyright" ||
    falla "licence $licencia has no License paragraph in packaging/copyright"
done < <(awk '/^Files:/ { f = 1 } /^$/ { f = 0 } f && /^License:/ { sub(/^License: /, ""); print }' "$copyright" |
           sed 's/ and /\n/g; s/ or /\n/g' | sort -u)

# --- cpack -G DEB --------------------------------------------------------------
deb_dir=$tmp/deb
cpack -G DEB --config "$construccion/CPackConfig.cmake" -B "$deb_dir" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; falla "cpack -G DEB failed"; }
deb=$deb_dir/tolvin_${version}_$(dpkg --print-architecture).deb
if [[ ! -f $deb ]]; then
  falla "no $(basename "$deb"); cpack made: $(cd "$deb_dir" && ls -- *.deb 2>/dev/null || true)"
else
  en_deb=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
  [[ $en_deb == "$lista_esperada" ]] ||
    falla "the .deb holds other files than expected (under /usr):
$(diff <(echo "$lista_esperada") <(echo "$en_deb") || true)"
  depende=$(dpkg-deb -f "$deb" Depends)
  for paquete in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    grep -Eq "(^|, )$paquete( |,|$)" <<<"$depende" || falla "Depends lacks $paquete: $depende"
  done
  [[ $(dpkg-deb -f "$deb" Section) == games ]] || falla "Section is not games"
  [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || falla "Version is not $version"
fi

((fallos == 0)) || { echo "$fallos check(s) failed" >&2; exit 1; }
echo "package checks passed"
