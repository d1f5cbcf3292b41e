// The game's pictures that a start does not show, kept in a file of their own.
#pragma once

#include <QString>

// share/tolvin/tolvin.rcc beside the program's folder: /usr/share/tolvin for
// /usr/games/tolvin or /usr/bin/tolvin, build/share/tolvin for every program
// of a build folder (build/src/tolvin, build/tests/…, build/bench/…).
QString ArchivoDeDatos();

// Makes the file's pictures and texts readable under ":/" the first time it
// is called, and says on stderr, once, if it cannot; later calls only tell
// whether it worked. The file is mapped, not read: a photo's pages come into
// memory when the photo is first decoded, and none of them before.
bool AbrirDatos();

// The same for any file, every time it is called.
bool RegistrarDatos(const QString& archivo);
