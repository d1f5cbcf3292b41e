// The game's icons as runs of equal pixels, read with no image library.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QSize>

// The layout, all numbers little-endian: "TIR1", the width and the height
// (16 bits each, 1 to 4096), then runs in reading order, each a 16-bit count
// (at least 1) and a premultiplied ARGB32 pixel (32 bits). The counts add up
// to width x height, and nothing follows the last run.
//
// The icons are flat drawings, so runs keep them about as small as PNG; what
// is gained is that the window's first pictures need neither libpng nor zlib
// nor Qt's image plugins, which a start would otherwise bring into memory for
// a few hundred bytes of icons.
QByteArray CodificarTiras(const QImage& imagen);

// A null image for anything that does not follow the layout exactly.
QImage DecodificarTiras(QByteArrayView datos);

// The size from the header alone; invalid if the header is not one.
QSize TamanoTiras(QByteArrayView datos);
