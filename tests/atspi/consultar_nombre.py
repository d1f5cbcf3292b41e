"""Plays four cards through AT-SPI press actions and asks the hall of fame's
name box for its text at every offset, each call bounded by the bus timeout."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

# A call that gets no answer fails after 10 s instead of hanging the test.
Atspi.set_timeout(10000, 15000)


def fallo(mensaje):
    print("FAIL: " + mensaje)
    sys.exit(1)


def esperar(condicion, que, limite=20.0):
    final = time.monotonic() + limite
    while time.monotonic() < final:
        resultado = condicion()
        if resultado:
            return resultado
        time.sleep(0.05)
    fallo("timed out waiting for " + que)


def nombre(o):
    if hasattr(o, "clear_cache"):
        o.clear_cache()
    return o.name or ""


def todos(o):
    yield o
    for i in range(o.childCount):
        hijo = o.getChildAtIndex(i)
        if hijo is not None:
            yield from todos(hijo)


def juego():
    escritorio = pyatspi.Registry.getDesktop(0)
    for i in range(escritorio.childCount):
        app = escritorio.getChildAtIndex(i)
        if app is not None and "tolvin" in (app.name or "").lower():
            return app
    return None


def buscar(prueba):
    app = juego()
    if app is None:
        return None
    for o in todos(app):
        if prueba(o):
            return o
    return None


def control(texto):
    return esperar(lambda: buscar(lambda o: nombre(o) == texto), repr(texto))


def pulsar(o):
    accion = o.queryAction()
    if accion.nActions < 1:
        fallo(nombre(o) + " offers no press")
    accion.doAction(0)


app = esperar(juego, "the game on the accessibility bus")

# Sixteen cards down to four.
for cuenta in range(14, 2, -2):
    pulsar(control("Menos cartas"))
    esperar(lambda: buscar(lambda o: nombre(o) == "Número de cartas: %d" % cuenta), "count %d" % cuenta)
pulsar(control("Jugar"))


def sitio(k):
    """Where card k of a 2 x 2 deal lies, as its name begins."""
    return "fila %d, columna %d" % ((k - 1) // 2 + 1, (k - 1) % 2 + 1)


def carta(k):
    return esperar(lambda: buscar(lambda o: nombre(o) == sitio(k) or nombre(o).startswith(sitio(k) + ",")),
                   "card %d" % k)


def cara(k):
    """The photo a card shows once turned, or "emparejada" for the second
    card of a pair, which names no photo."""
    n = esperar(lambda: (lambda s: s if s != sitio(k) else None)(nombre(carta(k))), "card %d face up" % k)
    return n[len(sitio(k)) + 2:]


caras = {}
halladas = set()
while len(halladas) < 4:
    pendientes = [k for k in range(1, 5) if k not in halladas]
    conocida = next(((a, b) for a in pendientes for b in pendientes
                     if a < b and caras.get(a) is not None and caras.get(a) == caras.get(b)), None)
    if conocida:
        a, b = conocida
    else:
        a = next((k for k in pendientes if k not in caras), pendientes[0])
    pulsar(carta(a))
    caras[a] = cara(a)
    if not conocida:
        b = next((k for k in pendientes if k != a and caras.get(k) == caras[a]), None)
        if b is None:
            b = next(k for k in pendientes if k != a and k not in caras)
    pulsar(carta(b))
    caras[b] = cara(b)
    if caras[b] == "emparejada" or caras[a] == caras[b]:
        caras[b] = caras[a]
        halladas |= {a, b}
        esperar(lambda: nombre(carta(b)).endswith(", emparejada"), "the pair matched")
    else:
        # The failed pair turns back by itself after two ticks.
        esperar(lambda: all(nombre(carta(k)) == sitio(k) for k in (a, b)), "the pair face down")

# The first game of four cards is a record: the name box proposes "Anónimo".
caja = esperar(lambda: buscar(lambda o: nombre(o) == "Tu nombre"
                              and "Text" in pyatspi.utils.listInterfaces(o)), "the name box")
texto = caja.queryText()
if texto.characterCount != 7:
    fallo("the name box holds %d characters" % texto.characterCount)

tipos = {
    "char": pyatspi.TEXT_BOUNDARY_CHAR,
    "word start": pyatspi.TEXT_BOUNDARY_WORD_START,
    "word end": pyatspi.TEXT_BOUNDARY_WORD_END,
    "sentence start": pyatspi.TEXT_BOUNDARY_SENTENCE_START,
    "sentence end": pyatspi.TEXT_BOUNDARY_SENTENCE_END,
    "line start": pyatspi.TEXT_BOUNDARY_LINE_START,
    "line end": pyatspi.TEXT_BOUNDARY_LINE_END,
}
for nombre_tipo, tipo in tipos.items():
    for offset in range(-1, 9):
        for metodo in ("getTextAtOffset", "getTextBeforeOffset", "getTextAfterOffset"):
            try:
                respuesta = getattr(texto, metodo)(offset, tipo)
            except Exception as e:  # a timeout of the bus call lands here
                fallo("%s(%d, %s) got no answer: %s" % (metodo, offset, nombre_tipo, e))
            trozo, inicio, fin = respuesta
            if inicio >= 0 and "Anónimo"[inicio:fin] != trozo:
                fallo("%s(%d, %s) gave %r at %d..%d" % (metodo, offset, nombre_tipo, trozo, inicio, fin))

trozo, inicio, fin = texto.getTextAtOffset(7, pyatspi.TEXT_BOUNDARY_WORD_START)
if (trozo, inicio, fin) != ("Anónimo", 0, 7):
    fallo("the word at the end of the name is %r at %d..%d" % (trozo, inicio, fin))

# Enter stores the proposed name on the row of four cards.
subprocess.run(["xdotool", "key", "Return"], check=True)
# A reader hears the row's time in words.
esperar(lambda: buscar(lambda o: re.fullmatch(r"4 cartas, Anónimo, [0-9a-z ,]+ segundos", nombre(o))), "the stored row")
print("PASS: every text query on the name box answered")
