#!/usr/bin/env bash
# Installs the built game into a scratch prefix and builds its Debian package,
# then checks what a distribution would: exactly the expected files for each
# form (bin/ for `cmake --install`, /usr/games in the package), a desktop
# entry and metainfo that the freedesktop and AppStream validators accept
# without errors or warnings, entries that agree with each other and with the
# project's version (metainfo, changelog, manual page), a copyright file that
# covers every picture, a .deb that depends on Qt and the font and whose menu
# entry starts the game for a user with Debian's login PATH, and, in a hardened
# build (optimised, without sanitizers), a .deb that lintian accepts and a
# hardened binary.
#
# Usage: probar_paquete.sh BUILD_DIR SOURCE_DIR VERSION HARDENED(ON|OFF)
set -euo pipefail
construccion=$1 fuentes=$2 version=$3 endurecida=$4
id=org.tolvin.Tolvin
# A user's PATH after logging in on Debian (/etc/profile); root's lacks the games.
path_debian=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

herramientas=(cmake cpack desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps file)
[[ $endurecida == OFF ]] || herramientas+=(lintian readelf)
for herramienta in "${herramientas[@]}"; do
  command -v "$herramienta" >/dev/null ||
    { echo "missing $herramienta: run tools/dependencias.sh --pruebas" >&2; exit 1; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fallos=0
falla() { echo "FAIL: $*" >&2; fallos=$((fallos + 1)); }

# What both forms install; each adds the binary in its own place.
comunes=(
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
  share/tolvin/tolvin.rcc
)
lista_esperada=$(printf '%s\n' "${comunes[@]}" bin/tolvin | sort)
lista_deb=$(printf '%s\n' "${comunes[@]}" games/tolvin | sort)

# Whether a desktop entry's command (Exec or TryExec) names an executable file
# under ROOT for a user whose PATH is PATH_LIST; field codes such as %U and
# arguments are not part of the command.
orden_resuelve() {
  local raiz=$1 lista=$2 orden=${3%% *} dir dirs
  [[ -n $orden ]] || return 1
  if [[ $orden == */* ]]; then
    [[ $orden == /* && -f $raiz$orden && -x $raiz$orden ]]
    return
  fi
  IFS=: read -ra dirs <<<"$lista"
  for dir in "${dirs[@]}"; do
    [[ -f $raiz$dir/$orden && -x $raiz$dir/$orden ]] && return 0
  done
  return 1
}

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
# A user who installs into ~/.local has ~/.local/bin in PATH.
clave() { sed -n "s/^$1=//p" "${2:-$escritorio}"; }
for k in Exec TryExec; do
  orden_resuelve "" "$prefijo/bin" "$(clave $k)" ||
    falla "$k=$(clave $k) of the installed entry is not the installed binary"
done
[[ $(clave Icon) == "$id" ]] || falla "Icon=$(clave Icon), not $id"
# Launchers hand an activation token only to entries that ask for startup
# notification; a second start passes it to the running game.
[[ $(clave StartupNotify) == true ]] || falla "StartupNotify=$(clave StartupNotify), not true"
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
  [[ $en_deb == "$lista_deb" ]] ||
    falla "the .deb holds other files than expected (under /usr):
$(diff <(echo "$lista_deb") <(echo "$en_deb") || true)"
  depende=$(dpkg-deb -f "$deb" Depends)
  for paquete in libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation; do
    grep -Eq "(^|, )$paquete( |,|$)" <<<"$depende" || falla "Depends lacks $paquete: $depende"
  done
  # Without it the game runs through XWayland on a Wayland desktop.
  grep -Eq "(^|, )qt6-wayland( |,|$)" <<<"$(dpkg-deb -f "$deb" Recommends)" ||
    falla "Recommends lacks qt6-wayland: $(dpkg-deb -f "$deb" Recommends)"
  [[ $(dpkg-deb -f "$deb" Section) == games ]] || falla "Section is not games"
  [[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || falla "Version is not $version"

  # The menu starts the game for a user who logged in, whose PATH has
  # /usr/games, and the entry still validates.
  raiz=$tmp/raiz
  dpkg-deb -x "$deb" "$raiz"
  escritorio_deb=$raiz/usr/share/applications/$id.desktop
  for k in Exec TryExec; do
    orden_resuelve "$raiz" "$path_debian" "$(clave $k "$escritorio_deb")" ||
      falla "$k=$(clave $k "$escritorio_deb") of the packaged entry does not start the packaged game"
  done
  salida=$(desktop-file-validate "$escritorio_deb" 2>&1) || falla "desktop-file-validate failed on the packaged entry: $salida"
  grep -Ei 'error|warning' <<<"$salida" && falla "desktop-file-validate complains about the packaged entry"

  if [[ $endurecida == ON ]]; then
    # What a distribution's reviewer runs. Every error and warning fails, and so
    # does any hardening tag, which lintian only reports as information.
    estado=0
    lintian --pedantic -I "$deb" >"$tmp/lintian.log" 2>&1 || estado=$?
    if grep -E '^[EW]: |hardening' "$tmp/lintian.log"; then
      falla "lintian complains about the .deb:
$(cat "$tmp/lintian.log")"
    elif ((estado != 0)); then
      falla "lintian failed ($estado): $(cat "$tmp/lintian.log")"
    fi

    # The hardening of DEB_BUILD_MAINT_OPTIONS=hardening=+all, read from the
    # packaged binary: PIE, full RELRO (relro and bind-now), the stack
    # protector.
    binario=$raiz/usr/games/tolvin
    # Each output is read whole: grep -q would close the pipe on readelf.
    cabecera=$(readelf -hW "$binario" || true) segmentos=$(readelf -lW "$binario" || true)
    dinamica=$(readelf -dW "$binario" || true) simbolos=$(readelf --dyn-syms -W "$binario" || true)
    grep -q 'Type: *DYN' <<<"$cabecera" || falla "the game is not a position-independent executable"
    grep -q GNU_RELRO <<<"$segmentos" || falla "the game has no RELRO segment"
    grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dinamica" || falla "the game is not linked with bind-now"
    grep -q __stack_chk_fail <<<"$simbolos" || falla "the game has no stack protector"
    grep -Eq '__[a-z_]+_chk@' <<<"$simbolos" || falla "the game calls no fortified function"
    # A fortified call shows only where the compiler could not prove it safe,
    # so the commands that compiled the game are read too: the last word on
    # _FORTIFY_SOURCE must define it, in every file of the game.
    comandos=$construccion/compile_commands.json
    if [[ ! -f $comandos ]]; then
      falla "no $comandos to read the compiler flags from"
    else
      sin=$(awk -v fuentes="$fuentes/src/" '
        /"command":/ { orden = $0 }
        /"file":/ && index($0, fuentes) {
          n = split(orden, w, /[ "]+/); ultimo = ""; protector = 0
          for (i = 1; i <= n; i++) {
            if (w[i] ~ /_FORTIFY_SOURCE/) ultimo = w[i]
            if (w[i] == "-fstack-protector-strong") protector = 1
          }
          if (ultimo !~ /^-D_FORTIFY_SOURCE=[23]$/ || !protector) print $0
        }' "$comandos")
      [[ -z $sin ]] || falla "compiled without fortify or the strong stack protector:
$sin"
      grep -qF "$fuentes/src/main.cpp" "$comandos" || falla "main.cpp is not in $comandos"
    fi
  else
    echo "build not hardened (sanitizers or not optimised): lintian and the hardening checks skipped"
  fi
fi

((fallos == 0)) || { echo "$fallos check(s) failed" >&2; exit 1; }
echo "package checks passed"
