"""A blind player with perfect memory plays a whole game of 16 cards under
Orca, with keys alone, deciding each key only from what Orca spoke: the
photo of each card is learnt from speech, never from the game. Counts the
keys and the spoken words, and renders every spoken line with espeak-ng
(Spanish voice, default rate) to seconds.

usage: jugador_ciego.py ORCA_DEBUG_LOG [--antes] [--sin-p]
--antes reads the cards as the game said them before rows and columns
("Carta 7, descubierta: faro en un puerto"); --sin-p goes back to the
previous face-down card with Shift+N, for a build without the P key."""
import functools
import os
import re
import subprocess
import sys
import tempfile
import time

# The Orca test's log reader; its compiled copy stays out of the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "orca"))
import registro_orca  # noqa: E402

registro = sys.argv[1]
antes = "--antes" in sys.argv
antes_p = "--sin-p" in sys.argv
LADO = 4
N = LADO * LADO


def lineas_habladas(desde):
    return [d for d in registro_orca.hablado_desde(registro, desde) if d]


total_lineas = functools.partial(registro_orca.lineas, registro)


teclas_pulsadas = []
hablado = []


def tecla(nombre, esperar=None, espera=8.0, calma=0.8):
    """One key; what Orca spoke for it, once speech has been quiet for
    `calma` seconds (and, with `esperar`, once a line holds that text)."""
    desde = total_lineas()
    subprocess.run(["xdotool", "key", nombre], check=True)
    teclas_pulsadas.append(nombre)
    limite = time.monotonic() + espera
    visto, quieto = [], time.monotonic()
    while time.monotonic() < limite:
        time.sleep(0.1)
        ahora = lineas_habladas(desde)
        if len(ahora) != len(visto):
            visto, quieto = ahora, time.monotonic()
        listo = esperar is None or any(re.search(esperar, d) for d in visto)
        if listo and visto and time.monotonic() - quieto > calma:
            break
    hablado.extend(visto)
    print(nombre, "->", visto, flush=True)
    return visto


def esperar_habla(patron, espera=8.0):
    """Speech that comes with no key (the turn-back two seconds later)."""
    desde = total_lineas()
    limite = time.monotonic() + espera
    visto = []
    while time.monotonic() < limite:
        time.sleep(0.1)
        visto = lineas_habladas(desde)
        if any(re.search(patron, d) for d in visto):
            time.sleep(0.8)
            visto = lineas_habladas(desde)
            break
    hablado.extend(visto)
    print("(espera) ->", visto, flush=True)
    return visto


def lugar(k):
    return divmod(k - 1, LADO)


def ir(desde, hasta):
    """The fewest keys from one card to another: the arrows, Home and End,
    and (after the change) N and Shift+N, which go to the next and previous
    card still face down, found cards being the only ones face up."""
    from collections import deque

    def vecinos(k):
        f, c = lugar(k)
        yield "Left", k - 1 if c > 0 else k
        yield "Right", k + 1 if c < LADO - 1 else k
        yield "Up", k - LADO if f > 0 else k
        yield "Down", k + LADO if f < LADO - 1 else k
        yield "Home", 1
        yield "End", N
        if not antes:
            for tecla_, paso in (("n", 1), ("shift+n" if antes_p else "p", -1)):
                j = k
                for _ in range(N):
                    j = (j - 1 + paso) % N + 1
                    if j not in encontradas:
                        break
                yield tecla_, j

    camino = {desde: []}
    cola = deque([desde])
    while cola:
        k = cola.popleft()
        if k == hasta:
            return camino[k]
        for t, j in vecinos(k):
            if j not in camino:
                camino[j] = camino[k] + [t]
                cola.append(j)
    return camino[hasta]


# Orca echoes each key by name, in English or in Spanish as Orca speaks;
# that is no news from the game.
ECO = re.compile(r"^(return|enter|right|left|up|down|home|end|tab|escape|space|shift|left shift|right shift"
                 r"|intro|derecha|izquierda|arriba|abajo|inicio|fin|tabulador|escape|espacio"
                 r"|may[uú]sculas( izquierda| derecha)?|[a-z])\.?$", re.I)


def foto_dicha(k, dicho):
    if not antes:
        # The pair, and the end with it, come in the card's own message.
        for d in dicho:
            m = re.match(r"(.+?)\. Pareja\b", d)
            if m:
                return m.group(1).strip()
    for d in dicho:
        if ECO.match(d):
            continue
        if antes:
            m = re.search(r"Carta %d, descubierta: (.+?)( push button| botón)?\.?$" % k, d)
            if m:
                return m.group(1)
        else:
            # The turned card's message: its photo first, then what followed.
            texto = re.sub(r"^(fila \d+(, columna \d+)?|columna \d+),? ?", "", d)
            # A failed pair's second card says so after its photo.
            texto = re.sub(r" distinta$", "", texto.split(". ")[0].strip())
            if texto and not re.match(r"(fila|columna|Espera|En pausa|Ya |Boca abajo|Pareja|Fin de|R[eé]cord|\d+ cartas)", texto):
                return texto
    return None


# The end of the game: told as such, or, with a record, by the hall of
# fame's name as it opens.
FIN = r"Fin de la partida|R[eé]cord en "

foco = [1]
fotos = {}
encontradas = set()


def volver_carta(k, pareja_de=None):
    for t in ir(foco[0], k):
        tecla(t)
    foco[0] = k
    # Something beyond the echo of the key: the card, or the hall of fame
    # that the last card opens, which takes longer.
    dicho = tecla("Return", esperar=r"descubierta" if antes else r"^(?!(return|intro)\.?$)", espera=12)
    fotos[k] = foto_dicha(k, dicho)
    # The second card of a pair says only the pair.
    if pareja_de is not None and any(re.search(r"\bPareja\b|" + FIN, d) for d in dicho):
        fotos[k] = fotos[pareja_de]
    if fotos[k] is None:
        print("FAIL: card %d's photo was not heard" % k, flush=True)
        sys.exit(1)
    return dicho


inicio = time.monotonic()
# Count 16 is the default: Play on the first key deals the game.
tecla("Return", esperar=r"Carta 1|fila 1")
fin = False
while len(encontradas) < N and not fin:
    desconocidas = [k for k in range(1, N + 1) if k not in fotos and k not in encontradas]
    conocidas = {}
    for k, f in fotos.items():
        if k not in encontradas:
            conocidas.setdefault(f, []).append(k)
    par = next((ks for ks in conocidas.values() if len(ks) == 2), None)
    sabida = False  # the second card is known to match: a pair for sure
    if par:
        a, b = sorted(par, key=lambda k: len(ir(foco[0], k)))
        volver_carta(a)
        segunda = b
        sabida = True
    else:
        a = min(desconocidas, key=lambda k: len(ir(foco[0], k)))
        volver_carta(a)
        otra = [k for k in conocidas.get(fotos[a], []) if k != a]
        resto = [k for k in desconocidas if k != a]
        segunda = otra[0] if otra else min(resto, key=lambda k: len(ir(a, k)))
        sabida = bool(otra)
    dicho = volver_carta(segunda, pareja_de=a)
    if sabida or fotos[a] == fotos[segunda]:
        fotos[segunda] = fotos[a]
        encontradas.update((a, segunda))
        if len(encontradas) == N:
            if not any(re.search(FIN, d) for d in dicho):
                esperar_habla(FIN)
            fin = True
    else:
        if not any(re.search("boca abajo|Boca abajo", d) for d in dicho):
            esperar_habla("boca abajo|Boca abajo", espera=6)

palabras = sum(len(d.split()) for d in hablado)
repetidas = sum(1 for i in range(1, len(hablado)) if hablado[i] == hablado[i - 1])


_duracion = {}


def segundos_de(lineas):
    total = 0.0
    with tempfile.TemporaryDirectory() as t:
        for i, d in enumerate(lineas):
            if d not in _duracion:
                wav = os.path.join(t, "%d.wav" % i)
                subprocess.run(["espeak-ng", "-v", "es", "-w", wav, d], check=True)
                _duracion[d] = (os.path.getsize(wav) - 44) / (22050 * 2)
            total += _duracion[d]
    return total


# Orca's role names at the end of a line, English and Spanish.
ROL = re.compile(r"\s+(push button|bot[oó]n de pulsaci[oó]n|bot[oó]n|toggle button|image|imagen|label|etiqueta"
                 r"|panel|dialog|di[aá]logo|text|texto|entry|entrada|table cell|celda de tabla)\.?$", re.I)


def clase(d):
    """What kind of news a spoken line is, for the breakdown."""
    if ECO.match(d):
        return "key echo"
    if re.match(r"(fila|columna) \d+", d):
        return "card reached (its place, and its face if up)"
    if re.search(r"\bPareja\b", d) or "Fin de la partida" in d or re.search("r[eé]cord", d, re.I):
        return "pair found, end of the game, record"
    if re.search(r"boca abajo|Pulsa siguiente|Espera|Ya ", d, re.I):
        return "turn-back and refused presses"
    if re.match(r"\d+ cartas, \d+ fila", d):
        return "the deal"
    if fotos_oidas and re.sub(r" distinta$", "", d.split(". ")[0]) in fotos_oidas:
        return "photo as a card turns"
    return "other"


# Orca echoes every key by name ("return", "left shift"): a setting of the
# player's, counted in the total and shown apart.
eco = [d for d in hablado if ECO.match(d)]
sin_eco = [d for d in hablado if d not in eco]
fotos_oidas = {f for f in fotos.values() if f}
print("keys: %d" % len(teclas_pulsadas))
print("spoken lines: %d, words: %d, seconds of speech: %.1f" % (len(hablado), palabras, segundos_de(hablado)))
print("without Orca's key echo: lines: %d, words: %d, seconds: %.1f"
      % (len(sin_eco), sum(len(d.split()) for d in sin_eco), segundos_de(sin_eco)))
# Where the seconds go: each kind of line, and apart from it the role names
# Orca adds to them.
partes = {}
for d in hablado:
    rol = ROL.search(d)
    texto = d[:rol.start()] if rol else d
    p = partes.setdefault(clase(texto), [0, 0, 0.0])
    p[0] += 1
    p[1] += len(texto.split())
    p[2] += segundos_de([texto])
    if rol:
        r = partes.setdefault("role names (\"%s\")" % rol.group(1), [0, 0, 0.0])
        r[0] += 1
        r[1] += len(rol.group(1).split())
        r[2] += segundos_de([rol.group(1)])
print("breakdown (lines, words, seconds; a role is timed apart from its line):")
for k, (n, w, s) in sorted(partes.items(), key=lambda kv: -kv[1][2]):
    print("  %-48s %4d %5d %6.1f" % (k, n, w, s))
for d in sorted(set(sin_eco), key=lambda d: -segundos_de([d]) * hablado.count(d))[:12]:
    print("  %5.1f s  %2d x  %s" % (segundos_de([d]) * hablado.count(d), hablado.count(d), d))
print("lines said twice in a row: %d" % repetidas)
print("wall time: %.0f s" % (time.monotonic() - inicio))
