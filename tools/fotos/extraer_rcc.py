#!/usr/bin/env python3
"""Copies one file out of a binary Qt resource (.rcc) to disk.

Some packages (gcompris-qt-data, for one) ship their photos only inside .rcc
files; reading the format here saves depending on Qt's tools for a single
extraction.

Usage: extraer_rcc.py RESOURCE.rcc /inner/path DESTINATION
"""
import struct
import sys
import zlib


def leer_arbol(datos):
    if datos[:4] != b"qres":
        raise ValueError("not a Qt resource file")
    version, arbol, contenido, nombres = struct.unpack(">IIII", datos[4:20])
    # From version 2 on, every node also carries its modification time.
    tam_nodo = 14 if version == 1 else 22

    def nombre(desp):
        n = struct.unpack(">H", datos[nombres + desp:nombres + desp + 2])[0]
        ini = nombres + desp + 6
        return datos[ini:ini + 2 * n].decode("utf-16-be")

    ficheros = {}

    def recorrer(indice, prefijo):
        p = arbol + indice * tam_nodo
        desp_nombre, banderas = struct.unpack(">IH", datos[p:p + 6])
        ruta = prefijo + "/" + nombre(desp_nombre) if indice else ""
        if banderas & 2:
            cuantos, primero = struct.unpack(">II", datos[p + 6:p + 14])
            for hijo in range(primero, primero + cuantos):
                recorrer(hijo, ruta)
        else:
            desp = struct.unpack(">I", datos[p + 10:p + 14])[0]
            ficheros[ruta] = (contenido + desp, banderas)

    recorrer(0, "")
    return ficheros


def extraer(rcc, interna, destino):
    with open(rcc, "rb") as f:
        datos = f.read()
    ficheros = leer_arbol(datos)
    if interna not in ficheros:
        sys.exit(f"{interna}: not in {rcc}")
    pos, banderas = ficheros[interna]
    tam = struct.unpack(">I", datos[pos:pos + 4])[0]
    blob = datos[pos + 4:pos + 4 + tam]
    if banderas & 1:  # zlib, after the uncompressed length
        blob = zlib.decompress(blob[4:])
    elif banderas & 4:
        sys.exit(f"{interna}: zstd compression is not supported")
    with open(destino, "wb") as f:
        f.write(blob)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    extraer(*sys.argv[1:])
