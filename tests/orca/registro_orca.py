"""What Orca spoke, read from its debug log: shared by the Orca end-to-end
test (jugar_con_orca.py) and the blind player of the benchmarks
(bench/jugador_ciego.py)."""
import re


def hablado_desde(registro, linea):
    """The lines Orca spoke from line `linea` of the log on, without the
    voice settings it logs after each."""
    with open(registro, encoding="utf-8", errors="replace") as f:
        lineas = f.readlines()[linea:]
    dichos = []
    for l in lineas:
        if "SPEECH OUTPUT" in l:
            texto = l.split("SPEECH OUTPUT:", 1)[1].strip()
            texto = re.sub(r"\s*(voice=\w+)?\[?\{('established|'family|'average).*$", "", texto)
            dichos.append(texto.strip("'\" "))
    return dichos


def lineas(registro):
    """How many lines the log holds so far."""
    with open(registro, encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)
