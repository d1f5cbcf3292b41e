// The photos, the about card and the photos' descriptions, out of the program's file.
//
// Compiled into the program, they lay among what every start reads, and the
// kernel brings the pages around each page read into memory with it: some
// 200 kB of photos were resident in a game that showed none.
#include "platform/datos.h"

#include <QCoreApplication>
#include <QDir>
#include <QResource>

#include <cstdio>

QString ArchivoDeDatos()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tolvin/tolvin.rcc"));
}

bool RegistrarDatos(const QString& archivo)
{
    if (QResource::registerResource(archivo))
        return true;
    std::fprintf(stderr, "tolvin: cannot read the game's pictures in %s\n", qPrintable(archivo));
    return false;
}

bool AbrirDatos()
{
    static const bool abiertos = RegistrarDatos(ArchivoDeDatos());
    return abiertos;
}
