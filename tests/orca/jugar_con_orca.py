"""A game of six cards with keys alone (xdotool key, no pointer), checking
what Orca speaks at each step from its debug log: rows and columns, the
deal's shape, the state key, a manual turn with "siguiente", the pause,
the end and the hall of fame."""
import functools
import os
import re
import subprocess
import sys
import time

# The shared log reader beside this file; its compiled copy stays out of the
# source tree.
sys.dont_write_bytecode = True
import registro_orca  # noqa: E402

registro = sys.argv[1]
fallos = []


hablado_desde = functools.partial(registro_orca.hablado_desde, registro)
lineas = functools.partial(registro_orca.lineas, registro)


def teclas(*nombres, esperar=None, espera=8.0):
    """Sends the keys and returns what Orca spoke meanwhile; with `esperar`,
    waits (bounded) until a spoken line contains it."""
    desde = lineas()
    for n in nombres:
        subprocess.run(["xdotool", "key", "--delay", "60", n], check=True)
        time.sleep(0.3)
    limite = time.monotonic() + espera
    while True:
        dicho = hablado_desde(desde)
        if esperar is None or any(esperar in d for d in dicho) or time.monotonic() > limite:
            break
        time.sleep(0.1)
    if esperar is None:
        time.sleep(1.0)
        dicho = hablado_desde(desde)
    print(" ".join(nombres), "->", dicho, flush=True)
    return dicho


def comprobar(condicion, mensaje):
    if not condicion:
        fallos.append(mensaje)
        print("FAIL:", mensaje, flush=True)


def hay(dicho, texto):
    """Whether a spoken line holds the text, or one of texts split by |."""
    return any(t in d for d in dicho for t in texto.split("|"))


# However slowly the game started, the first thing heard is the window and
# the control that has the keys, with the keys of play.
limite = time.monotonic() + 20
while time.monotonic() < limite and not hay(hablado_desde(int(os.environ["inicio_juego"])), "Jugar"):
    time.sleep(0.1)
time.sleep(1.5)
inicio = hablado_desde(int(os.environ["inicio_juego"]))
print("start ->", inicio, flush=True)
hasta_jugar = next((inicio[:k + 1] for k, d in enumerate(inicio) if "Jugar" in d), [])
comprobar(hasta_jugar and "Tolvin" in hasta_jugar[0], "the start is heard: the game's window first")
comprobar(hasta_jugar and not hay(hasta_jugar, "Más cartas|Menos cartas|Tiempo|Cerrar"),
          "the start is heard: Play is the first control named")
comprobar(hay(inicio, "Teclas: T estado"), "the start names the keys of play")

# The keys start on "Jugar"; its keys were heard at the start and are not
# said again at every return, though "where am I" still reads them.
dicho = teclas("Tab", esperar="Más cartas")
dicho = teclas("shift+Tab", esperar="Jugar")
comprobar(hay(dicho, "Jugar") and not hay(dicho, "Teclas"), "back on Play, its keys are not said again")
# Kept back only while the reader presents the arrival.
time.sleep(2.5)
dicho = teclas("KP_Enter", esperar="Teclas")
comprobar(hay(dicho, "Teclas: T estado, N y P carta boca abajo, M mesa, S siguiente"),
          "\"where am I\" on Play names the keys of play")
# Six cards: "Menos cartas" from 16 five times, then Play with Shift, the
# manual turn-back: the deal says its shape and the mode once.
teclas("Tab", "Tab", esperar="Menos cartas")
for _ in range(5):
    teclas("Return")
dicho = teclas("Tab", esperar="Número de cartas: 6")
comprobar(hay(dicho, "Número de cartas: 6"), "the count reads 6")
teclas("shift+Tab", "shift+Tab", "shift+Tab", esperar="Jugar")


def repartir():
    dicho = teclas("shift+Return", esperar="Vuelta manual")
    comprobar(hay(dicho, "fila 1, columna 1"), "Play puts the keys on the card of row 1, column 1")
    comprobar(hay(dicho, "6 cartas, 2 filas de 3"), "the deal says its shape")
    comprobar(hay(dicho, "Vuelta manual"), "the deal says the manual turn-back")
    comprobar(sum(d.count("2 filas de 3") for d in dicho) == 1, "the shape is said once")


repartir()
dicho = teclas("t", esperar="Vistas")
comprobar(hay(dicho, "0 segundos. Vistas 0. 0 parejas, faltan 3. Vuelta manual."), "the state key's sentence")

# On a 2 x 3 board, from card 1: the keys to each card, and where it lies.
camino = {1: ["Home"], 2: ["Home", "Right"], 3: ["Home", "Right", "Right"], 4: ["Home", "Down"],
          5: ["Home", "Down", "Right"], 6: ["End"]}
sitio = {k: "fila %d, columna %d" % ((k - 1) // 3 + 1, (k - 1) % 3 + 1) for k in camino}
fotos = {}
encontradas = set()
enfocada = [1]


def paso(k, tecla):
    """The card a key on the 2 x 3 board leads to from card k."""
    fila, columna = divmod(k - 1, 3)
    return {"Home": 1, "End": 6, "Right": k + 1 if columna < 2 else k, "Down": k + 3 if fila < 1 else k}[tecla]


def al_llegar(desde, k):
    """What a card says as a key brings it from card `desde`: a step along a
    row or a column says only the coordinate that changed."""
    (f0, c0), (f1, c1) = divmod(desde - 1, 3), divmod(k - 1, 3)
    if f0 == f1:
        return "columna %d" % (c1 + 1)
    if c0 == c1:
        return "fila %d" % (f1 + 1)
    return sitio[k]


def ir(k):
    if enfocada[0] != k:
        # The card the last key leaves, to know what the arrival says.
        antes = enfocada[0]
        for t in camino[k][:-1]:
            antes = paso(antes, t)
        oido = al_llegar(antes, k)
        dicho = teclas(*camino[k], esperar=oido)
        comprobar(any(d.rstrip(".") == oido or d.startswith(oido + ",") for d in dicho),
                  "card %d is heard as %r coming from card %d" % (k, oido, antes))
        enfocada[0] = k


def volver(k):
    """Turns card k with Enter; what Orca said."""
    ir(k)
    desde = lineas()
    teclas("Return")
    return esperar(desde, "", espera=2.0)


def esperar(desde, texto, espera=8.0):
    """What Orca spoke from line `desde` on, once a spoken line contains
    `texto` (any line, for "") or the bounded wait is over."""
    limite = time.monotonic() + espera
    while True:
        dicho = [d for d in hablado_desde(desde) if d.lower() != "return"]
        if (dicho and hay(dicho, texto)) or time.monotonic() > limite:
            print("  ->", dicho, flush=True)
            return dicho
        time.sleep(0.1)


def cara_de(dicho):
    """The photo in what a turned card said: its message without what
    follows it (a failed pair's word and hint)."""
    for d in dicho:
        if not re.match(r"(fila|columna|Pareja|Boca)\b", d):
            return re.sub(r" distinta$", "", d.split(". ")[0])
    return None


def primera(k):
    dicho = volver(k)
    cara = cara_de(dicho)
    comprobar(cara is not None, "card %d's photo is spoken as it turns" % k)
    fotos[k] = cara
    return cara


fallo_oido = False
while not fallo_oido and len(encontradas) < 6:
    a = min(k for k in camino if k not in encontradas and k not in fotos)
    primera(a)
    b = next((k for k in camino if k != a and k not in encontradas and fotos.get(k) == fotos[a]), None)
    if b is None:
        b = min(k for k in camino if k != a and k not in encontradas and k not in fotos)
    desde = lineas()
    dicho = volver(b)
    dicho = esperar(desde, "Pareja|Fin de la partida" if fotos.get(b) == fotos[a] else "Pulsa siguiente", espera=4)
    # The last pair is told by the end of the game.
    if hay(dicho, "Pareja|Fin de la partida"):
        fotos[b] = fotos[a]
        encontradas.update((a, b))
        continue
    fotos[b] = cara_de(dicho)
    comprobar(any(d.endswith(" distinta. Pulsa siguiente, tecla S") for d in dicho),
              "a failed pair says so with its second card, and how to turn it back in manual mode")
    fallo_oido = True
    dicho = teclas("s", esperar="Boca abajo")
    comprobar(hay(dicho, "Boca abajo"), "S turns the pair back from the board")
if not fallo_oido:
    # The game is over and the rest of the script has nothing to play: the
    # caller deals anew in a fresh session.
    print("no failed pair in this deal: no manual turn was heard", flush=True)
    sys.exit(3)

# Pause from the board: "Pausado" once, the state key says so; Play resumes.
dicho = teclas("Tab", esperar="Pausar")
dicho = teclas("Return", esperar="Pausado")
comprobar(hay(dicho, "Pausado"), "a pause says \"Pausado\"")
comprobar(sum(d.count("Pausado") for d in dicho) == 1, "\"Pausado\" is said once")
dicho = teclas("t", esperar="En pausa")
comprobar(hay(dicho, "En pausa."), "the state key says the game is paused")
dicho = teclas("shift+Return", esperar="Reanudada")
comprobar(hay(dicho, "Reanudada"), "Play says the game goes on")
# Resuming gave the keys back to Pause; M returns to the card left.
dicho = teclas("m", esperar=sitio[enfocada[0]])
comprobar(hay(dicho, sitio[enfocada[0]]), "M back on the board says both row and column")

# The rest with perfect memory; the last pair ends the game.
desde_fin = lineas()
while len(encontradas) < 6:
    pares = [(a, b) for a in fotos for b in fotos if a < b and fotos[a] == fotos[b]
             and a not in encontradas and b not in encontradas]
    if pares:
        a, b = pares[0]
        volver(a)
    else:
        a = min(k for k in camino if k not in encontradas and k not in fotos)
        primera(a)
        b = next((k for k in camino if k != a and k not in encontradas and fotos.get(k) == fotos[a]), None)
        if b is None:
            b = min(k for k in camino if k != a and k not in encontradas and k not in fotos)
    desde = lineas()
    volver(b)
    dicho = esperar(desde, "Pareja|siguiente|Fin de la partida", espera=4)
    if hay(dicho, "Pareja") or len(encontradas) == 4:
        fotos[b] = fotos[a]
        encontradas.update((a, b))
    else:
        fotos[b] = cara_de(dicho)
        teclas("s", esperar="Boca abajo")
dicho = esperar(desde_fin, "Anónimo")
time.sleep(1.5)
dicho = [d for d in hablado_desde(desde_fin) if d.lower() not in ("return", "intro")]
print("end ->", dicho, flush=True)
# The record first, as the hall of fame opens, then the name box.
record = [i for i, d in enumerate(dicho) if re.match(r"Récord en [0-9 a-z]*\d+,\d\d segundos", d)]
nombre = [i for i, d in enumerate(dicho) if "Anónimo" in d]
comprobar(len(record) == 1, "the record is said once, with its time in words")
comprobar(record and nombre and record[0] < nombre[0], "the record comes before the name box")
comprobar(len(nombre) == 1, "the proposed name is said once")
comprobar(not hay(dicho, "Fin de la partida|Salón de la fama|h 0"), "nothing else is said of the end")

# The name typed and stored; the row is read once; Escape closes.
subprocess.run(["xdotool", "type", "--delay", "80", "Ana"], check=True)
dicho = teclas("Return", esperar="6 cartas, Ana")
comprobar(hay(dicho, "6 cartas, Ana, "), "the stored row is read")
dicho = teclas("Escape", esperar="Detener Juego")
comprobar(hay(dicho, "Detener Juego"), "back on Stop after the hall of fame")
dicho = teclas("Return", esperar="Partida detenida")
comprobar(hay(dicho, "Jugar"), "after Stop the keys are on Play")
comprobar(hay(dicho, "Partida detenida"), "Stop is said")

# The hall of fame from the clock: its title, then its first row.
dicho = teclas("Tab", "Tab", "Tab", "Tab", esperar="Tiempo")
dicho = teclas("Return", esperar="fila 1 de")
comprobar(hay(dicho, "Salón de la fama"), "the hall of fame says its title")
comprobar(hay(dicho, "4 cartas, vacío"), "the hall of fame reads its first row")
comprobar(hay(dicho, "página 1 de 2"), "the first row says its place and page")
dicho = teclas("Down", esperar="6 cartas, Ana")
comprobar(hay(dicho, "fila 2 de"), "the next row says its place")
comprobar(any(re.search(r"6 cartas, Ana, [0-9 a-z]*\d+,\d\d segundos", d) for d in dicho), "a row says its time in words")
teclas("Home", esperar="4 cartas")
dicho = teclas("Home", esperar="Primera fila")
comprobar(hay(dicho, "Primera fila"), "Home on the first row says so")
teclas("End", esperar="28 cartas")
dicho = teclas("End", esperar="Última fila")
comprobar(hay(dicho, "Última fila"), "End on the last row says so")
dicho = teclas("Escape", esperar="Tiempo")
comprobar(hay(dicho, "Tiempo"), "Escape brings the keys back to the clock")

# Controls that appeared after start are in Orca's flat review (KP_7 a line
# up, KP_8 the line, KP_9 the line below): after Stop the arrows and the
# about icon; in a pause "Jugar", "Detener Juego" and "Pausado".
dicho = teclas("KP_Home", "KP_Up", esperar="Acerca de Tolvin")
comprobar(hay(dicho, "Más cartas") and hay(dicho, "Acerca de Tolvin"),
          "flat review reaches the arrows and the about icon after Stop")
teclas("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", esperar="Jugar")
teclas("Return", esperar="fila 1, columna 1")
teclas("Tab", esperar="Pausar Juego")
teclas("Return", esperar="Jugar")
dicho = teclas("KP_Home", "KP_Up", esperar="Detener Juego")
comprobar(hay(dicho, "Jugar") and hay(dicho, "Detener Juego"), "flat review reaches Play and Stop in a pause")
dicho = teclas("KP_Prior", esperar="Pausado")
comprobar(hay(dicho, "Pausado"), "flat review reaches \"Pausado\"")

if fallos:
    print("%d checks failed" % len(fallos))
    sys.exit(1)
print("all checks passed")
