// A few points of an X server's screen read straight from the server, many
// times a second: a screenshot taken by another program is far too slow to
// catch a colour that shows for a few milliseconds.
#pragma once

#include <QList>
#include <QPoint>
#include <QRgb>
#include <QString>

#include <xcb/xcb.h>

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
