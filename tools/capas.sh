#!/usr/bin/env bash
# Checks, from the headers the compiler actually opened while building, that
# the code in src/ uses only what its folder may use:
#   game/      game/ alone, and no Qt
#   platform/  platform/ alone
#   records/, pictures/, about/   themselves, game/ and platform/
#   window/    anything in src/ but main.cpp
#   main.cpp   anything
# and, within window/, only FormPrincipal.cpp opens FormPrincipal.h.
# and that records/ opens no Qt Widgets header outside its window
# (FormRecords, the library tolvin_salon). Nothing of tests/, bench/ or the
# rest of the project may be opened from src/ at all.
#
# The compiler's own dependency lists count every header however it was
# named (quoted, in angle brackets, through "../", or opened by another
# header), so an include cannot hide from the check. They come from Ninja's
# log (`ninja -t deps`) or, with the Unix Makefiles generator, from the .d
# files beside the objects. Each library's headers are also compiled together
# on their own (the *_cabeceras objects of src/CMakeLists.txt), so that a
# header only higher folders include is held to its own folder's rules.
#
#   bash tools/capas.sh <build folder>
#
# Prints each library part and header that break the order, and exits 1 if
# there is one; exits 2 when the build folder has no dependency lists yet.
set -euo pipefail
if [[ $# -ne 1 ]]; then
    echo "usage: $0 <build folder>" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"
fuente="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
if [[ -z $fuente ]]; then
    echo "$build is not a CMake build folder" >&2
    exit 2
fi

# Every object of src/'s libraries, one "object<TAB>header" line per header
# it opened, the first its own source file. A relative path is relative to
# where the compiler ran: the build folder under Ninja, the library's own
# build folder under make.
dependencias() {
    if [[ -f $build/build.ninja ]]; then
        (cd "$build" && ninja -t deps) | awk -v build="$build" '
            /^[^ ].*: #deps/ { objeto = substr($0, 1, index($0, ": #deps") - 1); next }
            /^    / && objeto ~ /^src\// {
                sub(/^ +/, "")
                print build "/" objeto "\t" ($0 ~ /^\// ? "" : build "/") $0
            }'
    else
        # A .d file outlives its source when that leaves the build: only
        # those CMake still lists for the libraries of src/ count.
        local listas
        listas=$(find "$build/src" -path '*/CMakeFiles/*.dir/DependInfo.cmake')
        [[ -n $listas ]] || { echo "$build/src has no dependency lists" >&2; exit 2; }
        # shellcheck disable=SC2086
        awk -F'"' '$6 == "gcc" && $8 ~ /\.o\.d$/ { print $8 }' $listas | while IFS= read -r d; do
            if [[ -f $build/$d ]]; then printf '%s\0' "$build/$d"; fi
        done | xargs -0r awk '
            FNR == 1 {
                objeto = substr(FILENAME, 1, length(FILENAME) - 2)
                base = objeto
                sub(/\/CMakeFiles\/.*/, "", base)
            }
            {
                for (i = 1; i <= NF; i++)
                    if ($i != "\\" && $i !~ /:$/)
                        print objeto "\t" ($i ~ /^\// ? "" : base "/") $i
            }'
    fi
}

dependencias | awk -F'\t' -v build="$build" -v fuente="$fuente" '
function normal(ruta, base,    partes, n, i, pila, k, r) {
    if (ruta !~ /^\//)
        ruta = base "/" ruta
    n = split(ruta, partes, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (partes[i] == "" || partes[i] == ".")
            continue
        if (partes[i] == "..") { if (k > 0) k--; continue }
        pila[++k] = partes[i]
    }
    r = ""
    for (i = 1; i <= k; i++)
        r = r "/" pila[i]
    return r
}
# The folder of src/ a path lies in ("main.cpp" for the program itself),
# "" when it is no file of src/, "-" when it is a file of the project
# outside src/.
function carpetaDe(ruta,    resto) {
    if (index(ruta, build "/src/") == 1)
        resto = substr(ruta, length(build "/src/") + 1)
    else if (index(ruta, fuente "/src/") == 1)
        resto = substr(ruta, length(fuente "/src/") + 1)
    else if (index(ruta, fuente "/") == 1 || index(ruta, build "/") == 1)
        return "-"
    else
        return ""
    if (resto !~ /\//)
        return resto
    return substr(resto, 1, index(resto, "/") - 1)
}
function Lista(carpetas) {
    gsub(/^ | $/, "", carpetas)
    gsub(/ /, "/, ", carpetas)
    return carpetas "/"
}
function fallo(clave, texto) {
    if (clave in dicho)
        return
    dicho[clave] = 1
    print texto > "/dev/stderr"
    fallos++
}
BEGIN {
    fuente = normal(fuente, "/")
    # The folder of each library, then what each folder may open.
    carpeta["tolvin_modelo"] = "game"
    carpeta["tolvin_plataforma"] = "platform"
    carpeta["tolvin_controles"] = "platform"
    carpeta["tolvin_formato"] = "records"
    carpeta["tolvin_records"] = "records"
    carpeta["tolvin_salon"] = "records"
    carpeta["tolvin_fotos"] = "pictures"
    carpeta["tolvin_acercade"] = "about"
    carpeta["tolvin_juego"] = "window"
    carpeta["tolvin"] = "main.cpp"
    permitidas["game"] = " game "
    permitidas["platform"] = " platform "
    permitidas["records"] = " records game platform "
    permitidas["pictures"] = " pictures game platform "
    permitidas["about"] = " about game platform "
    permitidas["window"] = " window records pictures about game platform "
    permitidas["main.cpp"] = " main.cpp window records pictures about game platform "
    sinQt["tolvin_modelo"] = 1
    sinWidgets["tolvin_formato"] = sinWidgets["tolvin_records"] = 1
}
{
    objeto = normal($1, build)
    if (objeto != anterior) {
        anterior = objeto
        primera = 1
        # src/<folder>/CMakeFiles/<library>.dir/..., the library named as
        # built, as its headers on their own, or as its compiled resources
        biblioteca = objeto
        sub(/.*\/CMakeFiles\//, "", biblioteca)
        sub(/\.dir\/.*/, "", biblioteca)
        if (sub(/_cabeceras$/, "", biblioteca))
            solas[biblioteca] = 1
        sub(/_resources_[0-9]+$/, "", biblioteca)
        if (!(biblioteca in carpeta)) {
            fallo("?" biblioteca, biblioteca ": a library of src/ the check does not know; give it its folder in tools/capas.sh")
            conocida = 0
        } else
            conocida = 1
        vistas[biblioteca] = 1
    }
    cabecera = normal($2, "/")
    if (primera) {
        # The source file itself, named in the messages.
        primera = 0
        quien = cabecera
        if (index(quien, build "/") == 1)
            quien = substr(quien, length(build "/") + 1)
        else if (index(quien, fuente "/") == 1)
            quien = substr(quien, length(fuente "/") + 1)
        if (quien ~ /^src\/cabeceras\//)
            quien = "the headers of " biblioteca
        else
            quien = quien " (" biblioteca ")"
        next
    }
    if (!conocida)
        next
    c = carpeta[biblioteca]
    donde = carpetaDe(cabecera)
    # The helpers of the window (the keyboard walk, the names of the cards) see it
    # through VistaPrincipal.h, so that it and they do not reach into each
    # other (the code moc writes for it is no helper).
    if (c == "window" && cabecera ~ /\/src\/window\/FormPrincipal\.h$/ &&
        quien ~ /^src\/window\/[^\/]+\.cpp / && quien !~ /^src\/window\/FormPrincipal\.cpp /)
        fallo(objeto SUBSEP "FormPrincipal",
              quien " opens " cabecera ": in window/ only FormPrincipal.cpp includes it")
    if (donde == "-") {
        fallo(objeto SUBSEP cabecera, quien " opens " cabecera ", which is no part of src/")
    } else if (donde != "") {
        if (index(permitidas[c], " " donde " ") == 0)
            fallo(objeto SUBSEP donde, quien " opens " cabecera ": " c "/ may use only " Lista(permitidas[c]))
    } else if (biblioteca in sinQt && cabecera ~ /\/(qt6|Qt[A-Z][A-Za-z]*)\//) {
        fallo(objeto SUBSEP "Qt", quien " opens " cabecera ": game/ uses no Qt")
    } else if (biblioteca in sinWidgets && cabecera ~ /\/QtWidgets\//) {
        fallo(objeto SUBSEP "QtWidgets",
              quien " opens " cabecera ": records/ uses no widgets outside its window (FormRecords)")
    }
}
END {
    for (b in carpeta)
        if (!(b in vistas) || (b != "tolvin" && !(b in solas))) {
            print "no dependency lists for " b " or its headers in " build ": build it first" > "/dev/stderr"
            exit 2
        }
    if (fallos) {
        print fallos " header(s) opened against the order above" > "/dev/stderr"
        exit 1
    }
    print "src/ opens headers in the order game < platform < records, pictures, about < window < main.cpp"
}'
