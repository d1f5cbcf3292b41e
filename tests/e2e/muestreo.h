// A few points of an X server's screen read straight from the server, many
// times a second: a screenshot taken by another program is far too slow to
// catch a colour that shows for a few milliseconds.
#pragma once

#include "e2e/tablero.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

class Muestreo {
public:
    explicit Muestreo(const QString& pantalla)
        : c(xcb_connect(pantalla.toLocal8Bit().constData(), nullptr))
    {
        if (!xcb_connection_has_error(c))
            raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~Muestreo() { xcb_disconnect(c); }
    Muestreo(const Muestreo&) = delete;
    Muestreo& operator=(const Muestreo&) = delete;

    bool Conectado() const { return raiz != 0 && !xcb_connection_has_error(c); }

    // Whether the server repeats a held key; turned on first if asked.
    bool RepeticionDeTeclas(bool encender)
    {
        if (encender) {
            const uint32_t modo = XCB_AUTO_REPEAT_MODE_ON;
            xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &modo);
        }
        xcb_get_keyboard_control_reply_t* r = xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr);
        const bool repite = r && r->global_auto_repeat;
        std::free(r);
        return repite;
    }

    // The colour at each point, all asked before any answer is read; an
    // empty list if the server did not answer.
    QList<QRgb> Leer(const QList<QPoint>& puntos)
    {
        QList<xcb_get_image_cookie_t> pedidos;
        for (const QPoint& p : puntos)
            pedidos << xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, raiz, int16_t(p.x()), int16_t(p.y()), 1, 1,
                                     ~0u);
        QList<QRgb> colores;
        for (const xcb_get_image_cookie_t& pedido : pedidos) {
            xcb_get_image_reply_t* r = xcb_get_image_reply(c, pedido, nullptr);
            // A 24-bit screen keeps a pixel in 32 bits, blue first.
            if (r && r->depth == 24 && xcb_get_image_data_length(r) == 4) {
                const uint8_t* d = xcb_get_image_data(r);
                colores << qRgb(d[2], d[1], d[0]);
            }
            std::free(r);
        }
        return colores.size() == puntos.size() ? colores : QList<QRgb>();
    }

private:
    xcb_connection_t* c;
    xcb_window_t raiz = 0;
};

// What the frames of a deal showed before Space went down, while it was
// held and after it was let go.
struct EspacioSostenido {
    bool ningunoAmarilloAntes = false;
    // Every frame turned yellow when the key went down, and white once it
    // was let go.
    bool amarilloAlPulsar = false;
    bool blancoAlSoltar = false;
    // Reads while the key was held, and how many of them caught a frame in
    // another colour.
    int muestras = 0;
    int otras = 0;

    // What went wrong, or nothing: dealt in the button face the template
    // starts with, yellow while held through some fifty repeats, white after.
    QString Fallo() const
    {
        if (!ningunoAmarilloAntes)
            return QStringLiteral("a frame was yellow before Space went down");
        if (!amarilloAlPulsar)
            return QStringLiteral("the frames did not turn yellow");
        if (!blancoAlSoltar)
            return QStringLiteral("the frames did not turn white on release");
        if (otras != 0)
            return QStringLiteral("%1 of %2 reads not yellow").arg(otras).arg(muestras);
        if (muestras <= 200)
            return QStringLiteral("only %1 reads").arg(muestras);
        return {};
    }
};

// Holds Space down for `duracion` ms beyond the first yellow, reading a
// point of every frame of the deal as fast as the server answers, then lets
// it go.
inline EspacioSostenido SostenerEspacio(const Tablero& t, Muestreo& m, int duracion)
{
    QList<QPoint> puntos;
    for (const QRect& r : t.marcos)
        puntos << QPoint(r.left() + 1, r.center().y());
    const QRgb amarillo = qRgb(255, 255, 0);
    const auto todos = [&](QRgb color) {
        const QList<QRgb> leidos = m.Leer(puntos);
        return !leidos.isEmpty() &&
               std::all_of(leidos.cbegin(), leidos.cend(), [&](QRgb c) { return Cerca(c, color); });
    };
    EspacioSostenido e;
    const QList<QRgb> antes = m.Leer(puntos);
    e.ningunoAmarilloAntes =
        !antes.isEmpty() && std::none_of(antes.cbegin(), antes.cend(), [&](QRgb c) { return Cerca(c, amarillo); });
    t.x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("keydown"), QStringLiteral("space")});
    e.amarilloAlPulsar = QTest::qWaitFor([&] { return todos(amarillo); }, 10000);
    QElapsedTimer reloj;
    reloj.start();
    while (e.amarilloAlPulsar && reloj.elapsed() < duracion) {
        ++e.muestras;
        if (!todos(amarillo))
            ++e.otras;
    }
    t.x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("keyup"), QStringLiteral("space")});
    e.blancoAlSoltar = QTest::qWaitFor([&] { return todos(qRgb(255, 255, 255)); }, 10000);
    return e;
}
