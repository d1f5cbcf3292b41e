#!/bin/bash
# Makes the card photos (assets/fotos/foto01.jpg … foto50.jpg) from freely
# licensed pictures that Debian ships in its wallpaper and data packages.
# The packages are only downloaded and unpacked into a scratch folder, never
# installed.
#
# Usage: bash tools/fotos/preparar_fotos.sh
# Needs: apt-get, dpkg-deb, python3 and ImageMagick (convert).
set -euo pipefail

RAIZ=$(cd "$(dirname "$0")/../.." && pwd)
HERRAMIENTAS=$RAIZ/tools/fotos
DESTINO=$RAIZ/assets/fotos
TRABAJO=${TOLVIN_FOTOS_TMP:-/tmp/tolvin-fotos}

ANCHO=240
ALTO=170

# The versions the crops were chosen from. When one has left the archive the
# current one is taken, but then check the result by eye and update
# assets/CREDITOS.md.
PAQUETES=(
    mate-backgrounds=1.26.0-1
    plasma-workspace-wallpapers=4:5.27.5-2
    lomiri-wallpapers-16.04=20.04.0-2
    palapeli-data=4:22.12.3-1
    gcompris-qt-data=3.1-2
    python3-sklearn=1.2.1+dfsg-1
    python3-skimage=0.19.3-8
    tuxpaint-stamps-default=2022.06.04-1
)

# number | package | path inside the package | crop
#
# The crop is WIDTH+X+Y in pixels of the original; the height follows from
# the cards' 24:17 proportion. A dash takes the largest centred crop. For
# .rcc resources the path is FILE.rcc:/inner/path.
MATE=usr/share/backgrounds/mate/nature
PLASMA=usr/share/wallpapers
LOMIRI=usr/share/backgrounds
PALAPELI=usr/share/palapeli/collection
GC=usr/share/gcompris-qt/rcc
GCC=/gcompris/src/activities/categorization/resource/images
FOTOS="
01|mate-backgrounds|$MATE/Storm.jpg|-
02|mate-backgrounds|$MATE/Dune.jpg|-
03|plasma-workspace-wallpapers|$PLASMA/EveningGlow/contents/images/2560x1600.jpg|-
04|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/operaHouse.webp|-
05|plasma-workspace-wallpapers|$PLASMA/BytheWater/contents/images/2560x1600.jpg|-
06|plasma-workspace-wallpapers|$PLASMA/summer_1am/contents/images/2560x1600.jpg|-
07|gcompris-qt-data|$GC/clickgame.rcc:/gcompris/src/activities/clickgame/resource/sea3.webp|-
08|python3-sklearn|usr/lib/python3/dist-packages/sklearn/datasets/images/china.jpg|-
09|palapeli-data|$PALAPELI/cincinnati-bridge.jpg|-
10|palapeli-data|$PALAPELI/castle-maintenon.jpg|-
11|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/monument3.webp|-
12|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/brandenburgGate.webp|-
13|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/leMusee.webp|-
14|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/colosseum.webp|-
15|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/christTheRedeemer.webp|-
16|mate-backgrounds|$MATE/FreshFlower.jpg|-
17|mate-backgrounds|$MATE/Garden.jpg|-
18|mate-backgrounds|$MATE/YellowFlower.jpg|-
19|palapeli-data|$PALAPELI/european-honey-bee.jpg|-
20|mate-backgrounds|$MATE/LadyBird.jpg|-
21|mate-backgrounds|$MATE/Blinds.jpg|-
22|lomiri-wallpapers-16.04|$LOMIRI/seeding_by_Clements_Engelhardt.jpg|-
23|plasma-workspace-wallpapers|$PLASMA/OneStandsOut/contents/images/2560x1600.jpg|-
24|plasma-workspace-wallpapers|$PLASMA/FallenLeaf/contents/images/2560x1600.jpg|-
25|python3-sklearn|usr/lib/python3/dist-packages/sklearn/datasets/images/flower.jpg|-
26|mate-backgrounds|$MATE/TwoWings.jpg|-
27|plasma-workspace-wallpapers|$PLASMA/Path/contents/images/2560x1600.jpg|-
28|lomiri-wallpapers-16.04|$LOMIRI/aitzgorri_by_Aitzol_Berasategi.jpg|-
29|lomiri-wallpapers-16.04|$LOMIRI/picosdeeuropa_by_Aitzol_Berasategi.jpg|-
30|palapeli-data|$PALAPELI/citrus-fruits.jpg|-
31|lomiri-wallpapers-16.04|$LOMIRI/Picture_0B_by_freespace.jpg|-
32|python3-skimage|usr/lib/python3/dist-packages/skimage/data/coffee.png|-
33|plasma-workspace-wallpapers|$PLASMA/ColorfulCups/contents/images/2560x1600.jpg|-
34|lomiri-wallpapers-16.04|$LOMIRI/Picture_1A_by_freespace.jpg|-
35|lomiri-wallpapers-16.04|$LOMIRI/greentock_by_Peter_Nerlich.jpg|-
36|tuxpaint-stamps-default|bodegon|-
37|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/cup.webp|-
38|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/spoons.webp|-
39|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/bulb.webp|-
40|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/weighingMachine.webp|-
41|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/chair.webp|-
42|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/pan.webp|-
43|gcompris-qt-data|$GC/categorization.rcc:$GCC/others/bucket.webp|-
44|lomiri-wallpapers-16.04|$LOMIRI/Dragonfly_by_Bolly.jpg|-
45|gcompris-qt-data|$GC/categorization.rcc:$GCC/monuments/greatWall.webp|-
46|mate-backgrounds|$MATE/Aqua.jpg|-
47|plasma-workspace-wallpapers|$PLASMA/Kite/contents/images/2560x1600.jpg|1000+1100+206
48|lomiri-wallpapers-16.04|$LOMIRI/life_by_Aitzol_Berasategi.jpg|-
49|lomiri-wallpapers-16.04|$LOMIRI/friends_by_Aitzol_Berasategi.jpg|1000+350+620
50|lomiri-wallpapers-16.04|$LOMIRI/friends_by_Aitzol_Berasategi.jpg|1100+620+1330
"

descargar() {
    mkdir -p "$TRABAJO/debs" "$TRABAJO/x"
    local p nombre
    for p in "${PAQUETES[@]}"; do
        nombre=${p%%=*}
        if [ -d "$TRABAJO/x/$nombre" ]; then
            continue
        fi
        (cd "$TRABAJO/debs" && { apt-get download "$p" || apt-get download "$nombre"; })
        mkdir -p "$TRABAJO/x/$nombre"
        dpkg-deb -x "$TRABAJO"/debs/"$nombre"_*.deb "$TRABAJO/x/$nombre"
    done
}

# Prints the path of the original picture, taking it out of the .rcc if need be.
original() {
    local paquete=$1 ruta=$2 num=$3
    if [ "$ruta" = bodegon ]; then
        bodegon "$TRABAJO/bodegon.png"
        echo "$TRABAJO/bodegon.png"
    elif [[ $ruta == *.rcc:* ]]; then
        local salida="$TRABAJO/rcc/$num-$(basename "${ruta#*:}")"
        mkdir -p "$TRABAJO/rcc"
        python3 "$HERRAMIENTAS/extraer_rcc.py" "$TRABAJO/x/$paquete/${ruta%%:*}" "${ruta#*:}" "$salida"
        echo "$salida"
    else
        echo "$TRABAJO/x/$paquete/$ruta"
    fi
}

# Fruit cut out of Tux Paint's stamps, laid on the wooden table of
# mate-backgrounds: the only photos of fresh fruit in the archive come like
# that, without a background. The wood is toned warm so that it looks like a
# kitchen table rather than a grey plank.
bodegon() {
    local salida=$1
    local sellos="$TRABAJO/x/tuxpaint-stamps-default/usr/share/tuxpaint/stamps/food/fruit"
    local madera="$TRABAJO/x/mate-backgrounds/$MATE/Wood.jpg"
    local tmp="$TRABAJO/bodegon"
    mkdir -p "$tmp"
    convert "$sellos/kiwi.png" -resize x250 "$tmp/kiwi.png"
    convert "$sellos/Cherry_Stella.png" -resize x330 "$tmp/cereza.png"
    convert "$sellos/Strawberry2.png" -resize x400 -background none -rotate -40 "$tmp/fresa.png"
    local f
    for f in kiwi cereza fresa; do
        convert "$tmp/$f.png" \( +clone -background '#2a1808' -shadow 60x10+14+16 \) \
            +swap -background none -layers merge +repage "$tmp/$f-sombra.png"
    done
    convert "$madera" -resize 960x -crop 960x680+0+0 +repage \
        -sepia-tone 80% -modulate 100,55,100 \
        "$tmp/kiwi-sombra.png" -geometry +60+330 -composite \
        "$tmp/fresa-sombra.png" -geometry +560+170 -composite \
        "$tmp/cereza-sombra.png" -geometry +300+170 -composite \
        "$salida"
}

geometria() {
    local origen=$1 recorte=$2 w h x y
    read -r w h < <(identify -format '%w %h\n' "$origen[0]")
    if [ "$recorte" = - ]; then
        if (( w * ALTO > h * ANCHO )); then
            local nw=$(( h * ANCHO / ALTO ))
            echo "${nw}x${h}+$(( (w - nw) / 2 ))+0"
        else
            local nh=$(( w * ALTO / ANCHO ))
            echo "${w}x${nh}+0+$(( (h - nh) / 2 ))"
        fi
    else
        IFS=+ read -r w x y <<<"$recorte"
        echo "${w}x$(( w * ALTO / ANCHO ))+$x+$y"
    fi
}

preparar() {
    local num paquete ruta recorte origen
    while IFS='|' read -r num paquete ruta recorte; do
        [ -n "$num" ] || continue
        origen=$(original "$paquete" "$ruta" "$num")
        convert "$origen[0]" -auto-orient -background white -flatten \
            -crop "$(geometria "$origen" "$recorte")" +repage \
            -colorspace sRGB -filter Lanczos -resize "${ANCHO}x${ALTO}!" \
            -unsharp 0x0.6+0.5+0 -strip -type TrueColor \
            -sampling-factor 1x1 -quality 90 "$DESTINO/foto$num.jpg"
        echo "foto$num.jpg  <- $paquete:$ruta"
    done <<<"$FOTOS"
}

mkdir -p "$DESTINO"
descargar
preparar
