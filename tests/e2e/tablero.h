// The board of a real game as the screen shows it, and a game played to
// its end by looking at the cards, as a player with a perfect memory would.
#pragma once

#include "e2e/servidorx.h"
#include "game/reparto.h"
#include "apoyo/imagenes.h"
#include "platform/controles.h"
#include "window/ControlesPrincipal.h"

#include <QTest>

inline int NoNegros(const QImage& im, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(im.pixel(x, y)) > 24)
                ++n;
    return n;
}

inline bool Iguales(const QImage& a, const QImage& b)
{
    return Diferencia(a, b) < 4;
}

// A deal of n cards as the screen shows it: where each frame and face lies,
// the back as first seen, and turning cards by clicking them.
struct Tablero {
    Tablero(const ServidorX& x, int n)
        : x(x)
    {
        const auto reparto = CalcularReparto(int16_t(n), ServidorX::Ancho * TwipsPorPixel, ServidorX::Alto * TwipsPorPixel,
                                             LugarDe(Pieza::Shficha0).Left, LugarDe(Pieza::Shficha0).Top);
        for (const EsquinaTwips& p : reparto->marcos) {
            marcos << APixeles({p.Left, p.Top, float(reparto->ancho), float(reparto->alto)});
            caras << APixeles({p.Left + BordeFicha, p.Top + BordeFicha, float(reparto->ancho) - MermaFicha,
                               float(reparto->alto) - MermaFicha});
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

// Plays a game of n cards (4 to 16) on a freshly started game, turning
// cards and remembering every face seen, until the last pair is found.
// False if a card did not turn on the screen.
inline bool GanarPartida(const ServidorX& x, int n, QPoint flechaAbajo, QPoint jugar)
{
    for (int i = 0; i < (16 - n) / 2; ++i)
        x.Clic(flechaAbajo);
    x.Clic(jugar);
    Tablero t(x, n);
    if (!t.Repartido())
        return false;
    QList<QImage> vistas(n);
    QList<bool> halladas(n, false);
    const auto pareja = [&](int a) {
        for (int b = 0; b < n; ++b)
            if (b != a && !halladas[b] && !vistas[b].isNull() && Iguales(vistas[a], vistas[b]))
                return b;
        return -1;
    };
    const auto desconocida = [&](int salvo) {
        for (int k = 0; k < n; ++k)
            if (k != salvo && !halladas[k] && vistas[k].isNull())
                return k;
        return -1;
    };
    for (int quedan = n / 2; quedan > 0;) {
        int a = -1, b = -1;
        if (quedan == 1) {
            // The last two cards are the last pair, and the hall of fame may
            // already cover part of the second when it is seen.
            for (int k = 0; k < n; ++k)
                if (!halladas[k])
                    (a < 0 ? a : b) = k;
            return !t.Voltear(a).isNull() && (t.x.Clic(t.caras[b].center()), true);
        }
        for (int k = 0; k < n && a < 0; ++k)
            if (!halladas[k] && !vistas[k].isNull() && pareja(k) >= 0)
                a = k;
        if (a >= 0) {
            b = pareja(a);
            if (t.Voltear(a).isNull() || t.Voltear(b).isNull())
                return false;
        } else {
            a = desconocida(-1);
            vistas[a] = t.Voltear(a);
            if (vistas[a].isNull())
                return false;
            b = pareja(a);
            if (b >= 0) {
                if (t.Voltear(b).isNull())
                    return false;
            } else {
                b = desconocida(a);
                vistas[b] = t.Voltear(b);
                if (vistas[b].isNull())
                    return false;
                if (!Iguales(vistas[a], vistas[b])) {
                    if (!t.EsperarDorso(a) || !t.EsperarDorso(b))
                        return false;
                    continue;
                }
            }
        }
        halladas[a] = halladas[b] = true;
        --quedan;
    }
    return true;
}
