"""A game of four cards with keys alone (xdotool key, no pointer), checking
what Orca speaks at each step from its debug log."""
import re
import subprocess
import sys
import time

registro = sys.argv[1]
fallos = []


def hablado_desde(linea):
    with open(registro, encoding="utf-8", errors="replace") as f:
        lineas = f.readlines()[linea:]
    dichos = []
    for l in lineas:
        if "SPEECH OUTPUT" in l:
            texto = l.split("SPEECH OUTPUT:", 1)[1].strip()
            texto = re.sub(r"\s*(voice=\w+)?\[?\{('established|'family|'average).*$", "", texto)
            dichos.append(texto.strip("'\" "))
    return dichos


def lineas():
    with open(registro, encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)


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
    return any(texto in d for d in dicho)


# The keys start on "Jugar".
dicho = teclas("Tab", esperar="Más cartas")
teclas("shift+Tab", esperar="Jugar")
# Four cards: "Menos cartas" from 16 six times, then Play.
teclas("Tab", "Tab", esperar="Menos cartas")
for _ in range(6):
    teclas("Return")
dicho = teclas("Tab", esperar="Número de cartas: 4")
comprobar(hay(dicho, "Número de cartas: 4"), "the count reads 4")
dicho = teclas("shift+Tab", "shift+Tab", "shift+Tab", "Return", esperar="Carta 1")
comprobar(hay(dicho, "Carta 1, boca abajo"), "Play puts the keys on card 1")

# On a 2 x 2 board: Home is card 1, Right card 2, Down card 3 or 4.
camino = {1: ["Home"], 2: ["Home", "Right"], 3: ["Home", "Down"], 4: ["End"]}
fotos = {}
enfocada = [1]


def volver(k):
    # As a player would, Enter only once the card is heard: a busy Orca skips
    # a focus that another has already followed, and after the last card the
    # hall of fame takes the focus at once.
    if enfocada[0] != k:
        teclas(*camino[k], esperar="Carta %d, " % k)
        enfocada[0] = k
    dicho = teclas("Return", esperar="Carta %d, " % k + "descubierta")
    for d in dicho:
        m = re.search(r"Carta %d, descubierta: (.+?)( push button\.?)?$" % k, d)
        if m:
            fotos[k] = m.group(1)
    comprobar(k in fotos, "card %d's photo is spoken as it turns" % k)
    return dicho


def esperar(desde, texto, espera=8.0):
    """What Orca spoke from line `desde` on, once a spoken line contains
    `texto` or the bounded wait is over."""
    limite = time.monotonic() + espera
    while True:
        dicho = hablado_desde(desde)
        if hay(dicho, texto) or time.monotonic() > limite:
            return dicho
        time.sleep(0.1)


def turno(a, b):
    volver(a)
    desde = lineas()
    volver(b)
    if fotos.get(a) and fotos.get(a) == fotos.get(b):
        # Orca says the pair after the card's new name; on a busy machine
        # that can be well after the card turned.
        dicho = esperar(desde, "Pareja encontrada")
        comprobar(hay(dicho, "Pareja encontrada"), "a pair is announced")
        return True
    # Two ticks of the turn-back timer.
    dicho = teclas(esperar="Las cartas vuelven boca abajo", espera=6)
    comprobar(hay(dicho, "Las cartas vuelven boca abajo"), "the turn-back is announced")
    return False


if turno(1, 2):
    resto = (3, 4)
elif turno(1, 3):
    resto = (2, 4)
else:
    turno(1, 4)
    resto = (2, 3)
desde = lineas()
volver(resto[0])
volver(resto[1])
dicho = esperar(desde, "Escribe tu nombre")
print("end ->", dicho, flush=True)
comprobar(any(re.search(r"Fin de la partida: \d\dh \d\dm \d\ds \d\d, Vistas = \d", d) for d in dicho),
          "the end is announced with the time and Vistas")
comprobar(any(re.search(r"Nuevo récord para 4 cartas: \d\dh \d\dm \d\ds \d\d\. Escribe tu nombre y pulsa Intro\.", d)
              for d in dicho), "the record's prompt is spoken")

# The name typed and stored; the row is read once; Escape closes.
subprocess.run(["xdotool", "type", "--delay", "80", "Ana"], check=True)
dicho = teclas("Return", esperar="4 cartas, Ana")
comprobar(hay(dicho, "4 cartas, Ana, "), "the stored row is read")
dicho = teclas("Escape", esperar="Detener Juego")
comprobar(hay(dicho, "Detener Juego"), "back on Stop after the hall of fame")
dicho = teclas("Return", esperar="Jugar")
comprobar(hay(dicho, "Jugar"), "after Stop the keys are on Play")

# The hall of fame from the clock: its title, then its first row.
dicho = teclas("Tab", "Tab", "Tab", "Tab", esperar="Tiempo")
dicho = teclas("Return", esperar="4 cartas, Ana")
comprobar(hay(dicho, "Salón de la fama"), "the hall of fame says its title")
comprobar(hay(dicho, "4 cartas, Ana"), "the hall of fame reads its first row")
dicho = teclas("Escape", esperar="Tiempo")
comprobar(hay(dicho, "Tiempo"), "Escape brings the keys back to the clock")

# Controls that appeared after start are in Orca's flat review (KP_7 a line
# up, KP_8 the line, KP_9 the line below): after Stop the arrows and the
# about icon; in a pause "Jugar", "Detener Juego" and "Pausado".
dicho = teclas("KP_Home", "KP_Up", esperar="Acerca de Tolvin")
comprobar(hay(dicho, "Más cartas") and hay(dicho, "Acerca de Tolvin"),
          "flat review reaches the arrows and the about icon after Stop")
teclas("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", esperar="Jugar")
teclas("Return", esperar="Carta 1")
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
