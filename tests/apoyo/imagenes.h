// Comparing pictures in tests: colours within a tolerance, and how far apart
// two pictures are on average.
#pragma once

#include <QImage>

inline bool Cerca(QRgb a, QRgb b, int tolerancia = 8)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerancia && qAbs(qGreen(a) - qGreen(b)) <= tolerancia &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerancia;
}

// Mean difference per channel, 0 to 255. Pictures of different sizes (cards
// of one deal may differ by a pixel) are first brought to a common size.
inline double Diferencia(QImage a, QImage b)
{
    if (a.size() != b.size()) {
        const QSize comun = a.size().boundedTo(b.size());
        a = a.scaled(comun, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        b = b.scaled(comun, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    double suma = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            suma += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return suma / (3.0 * a.width() * a.height());
}
