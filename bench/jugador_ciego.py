"""A blind player with perfect memory plays a whole game of 16 cards under
Orca, with keys alone, deciding each key only from what Orca spoke: the
photo of each card is learnt from speech, never from the game. Counts the
keys and the spoken words, and renders every spoken line with espeak-ng
(Spanish voice, default rate) to seconds.

usage: jugador_ciego.py ORCA_DEBUG_LOG [--antes]
--antes reads the cards as the game said them before rows and columns
("Carta 7, descubierta: faro en un puerto")."""
import os
import re
import subprocess
import sys
import tempfile
import time

registro = sys.argv[1]
antes = "--antes" in sys.argv
LADO = 4
N = LADO * LADO


def lineas_habladas(desde):
    with open(registro, encoding="utf-8", errors="replace") as f:
        lineas = f.readlines()[desde:]
    dichos = []
    for l in lineas:
        if "SPEECH OUTPUT" in l:
            texto = l.split("SPEECH OUTPUT:", 1)[1].strip()
            texto = re.sub(r"\s*(voice=\w+)?\[?\{('established|'family|'average).*$", "", texto)
            texto = texto.strip("'\" ")
            if texto:
                dichos.append(texto)
    return dichos


def total_lineas():
    with open(registro, encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)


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
    """The arrows from one card to another; Home first when it saves keys."""
    (f0, c0), (f1, c1) = lugar(desde), lugar(hasta)
    directo = abs(f1 - f0) + abs(c1 - c0)
    por_inicio = 1 + f1 + c1
    camino = []
    if por_inicio < directo:
        camino.append("Home")
        f0, c0 = 0, 0
    camino += ["Down"] * max(0, f1 - f0) + ["Up"] * max(0, f0 - f1)
    camino += ["Right"] * max(0, c1 - c0) + ["Left"] * max(0, c0 - c1)
    return camino


# Orca echoes each key by name; that is no news from the game.
ECO = re.compile(r"^(return|enter|right|left|up|down|home|end|tab|escape|space|shift|[a-z])\.?$", re.I)


def foto_dicha(k, dicho):
    for d in dicho:
        if ECO.match(d):
            continue
        if antes:
            m = re.search(r"Carta %d, descubierta: (.+?)( push button| botón)?\.?$" % k, d)
            if m:
                return m.group(1)
        else:
            # The turned card's message: its photo first, then what followed.
            texto = re.sub(r"^fila \d+, columna \d+,? ?", "", d)
            texto = texto.split(". ")[0].strip()
            if texto and not re.match(r"(fila|Espera|En pausa|Ya |Boca abajo|Pareja|Fin de|\d+ cartas)", texto):
                return texto
    return None


foco = [1]
fotos = {}
encontradas = set()


def volver_carta(k):
    for t in ir(foco[0], k):
        tecla(t)
    foco[0] = k
    dicho = tecla("Return", esperar=r"descubierta|\w" if antes else None)
    fotos[k] = foto_dicha(k, dicho)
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
    if par:
        a, b = sorted(par, key=lambda k: len(ir(foco[0], k)))
        volver_carta(a)
        segunda = b
    else:
        a = desconocidas[0]
        volver_carta(a)
        otra = [k for k in conocidas.get(fotos[a], []) if k != a]
        segunda = otra[0] if otra else next(k for k in desconocidas if k != a)
    dicho = volver_carta(segunda)
    if fotos[a] == fotos[segunda]:
        encontradas.update((a, segunda))
        if len(encontradas) == N:
            if not any("Fin de la partida" in d for d in dicho):
                esperar_habla("Fin de la partida")
            fin = True
    else:
        if not any(re.search("boca abajo|Boca abajo", d) for d in dicho):
            esperar_habla("boca abajo|Boca abajo", espera=6)

palabras = sum(len(d.split()) for d in hablado)
repetidas = sum(1 for i in range(1, len(hablado)) if hablado[i] == hablado[i - 1])
segundos = 0.0
with tempfile.TemporaryDirectory() as t:
    for i, d in enumerate(hablado):
        wav = os.path.join(t, "%d.wav" % i)
        subprocess.run(["espeak-ng", "-v", "es", "-w", wav, d], check=True)
        segundos += (os.path.getsize(wav) - 44) / (22050 * 2)
print("keys: %d" % len(teclas_pulsadas))
print("spoken lines: %d, words: %d, seconds of speech: %.1f" % (len(hablado), palabras, segundos))
print("lines said twice in a row: %d" % repetidas)
print("wall time: %.0f s" % (time.monotonic() - inicio))
