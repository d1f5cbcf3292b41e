// Resampling a photo to a card's size.
#pragma once

#include <QImage>
#include <QSize>

// The whole picture stretched to the size, proportions not kept. Shrinking
// averages the source pixels each destination pixel covers, so small cards
// stay smooth instead of losing rows and columns. An empty size gives a null
// image rather than an error.
QImage AjustarImagen(const QImage& picture, QSize tamano);
