// Where the game's controls and cards lie on the test's 1024 x 768 screen,
// and a deal as the screen shows it: shared by the end-to-end tests under
// X11 and under a Wayland compositor, which both watch the screen alone.
#pragma once

#include "e2e/servidorx.h"
#include "game/reparto.h"
#include "imagenes.h"
#include "window/controles.h"

namespace {

// Where the layout puts things on a 1024 × 768 screen (15360 twips wide).
const QRect Cerrar = APixeles({15005, 120, 255, 255});
const QRect Acercade = APixeles({14565, 120, 240, 240});
const QRect Marcador = APixeles({10490, 0, 3975, 375});
const QRect FlechaArriba = APixeles({10490, 120, 240, 120});
const QRect FlechaAbajo = APixeles({10490, 240, 240, 120});
const QRect Reloj = APixeles({10490 + 2400, 120, 1575, 255});
const QRect Jugar = APixeles({120, 120, 240, 240});
const QRect Detener = APixeles({480, 120, 240, 240});
const QRect Siguiente = APixeles({960, 120, 1215, 255});
// The "Pausado" label, down to where the cards begin.
const QRect Pausado = APixeles({80, 330, 855, 180});

[[maybe_unused]] int NoNegros(const QImage& im, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(im.pixel(x, y)) > 24)
                ++n;
    return n;
}

[[maybe_unused]] bool Iguales(const QImage& a, const QImage& b)
{
    return Diferencia(a, b) < 4;
}

[[maybe_unused]] QRect EnVentana(const QRect& ventana, RectTwips r)
{
    return APixeles(r).translated(ventana.topLeft());
}

// A deal of n cards as the screen shows it: where each frame and face lies,
// the back as first seen, and turning cards by clicking them.
struct Tablero {
    Tablero(const ServidorX& x, int n)
        : x(x)
    {
        const auto reparto = CalcularReparto(int16_t(n), 15360, 11520, 120, 525);
        for (const EsquinaTwips& p : reparto->marcos) {
            marcos << APixeles({p.Left, p.Top, float(reparto->ancho), float(reparto->alto)});
            caras << APixeles({p.Left + 45, p.Top + 45, float(reparto->ancho) - 120, float(reparto->alto) - 120});
        }
    }

    // Waits for the last card to show, and takes the back from the first.
    bool Repartido()
    {
        if (caras.isEmpty() || !QTest::qWaitFor([&] { return NoNegros(x.Captura(), caras.back()) > 1000; }, 10000))
            return false;
        dorso = x.Captura().copy(caras[0]);
        return true;
    }

    // Clicks card k and returns its face once it shows, or a null picture.
    QImage Voltear(int k) const
    {
        x.Clic(caras[k].center());
        QImage cara;
        const bool vuelta = QTest::qWaitFor(
            [&] {
                cara = x.Captura().copy(caras[k]);
                return !Iguales(cara, dorso);
            },
            10000);
        return vuelta ? cara : QImage();
    }

    bool EsperarDorso(int k) const
    {
        return QTest::qWaitFor([&] { return Iguales(x.Captura().copy(caras[k]), dorso); }, 10000);
    }

    const ServidorX& x;
    QList<QRect> caras, marcos;
    QImage dorso;
};

} // namespace
