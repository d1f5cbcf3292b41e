// The knock's far end: which window comes forward, with which token.
#include "platform/frente.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

void TraerAlFrente(QWidget& principal, const QByteArray& token, const std::function<void(QWindow*)>& activar)
{
    principal.raise();
    // The modal window sits above the game; activating the game under it
    // would spend the token on a window that cannot take input.
    QWidget* arriba = QApplication::activeModalWidget();
    if (!arriba || arriba->window() == principal.window())
        arriba = &principal;
    else
        arriba->raise();
    QWindow* ventana = arriba->window()->windowHandle();
    if (token.isEmpty())
        qunsetenv("XDG_ACTIVATION_TOKEN");
    else
        qputenv("XDG_ACTIVATION_TOKEN", token);
    if (ventana) {
        if (activar)
            activar(ventana);
        else
            ventana->requestActivate();
    }
    // Qt clears the token when it uses it, and X11 never does.
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

QByteArray MensajeFinDeArranque(const QByteArray& id)
{
    QByteArray valor = id;
    if (valor.contains(' ') || valor.contains('"') || valor.contains('\\')) {
        valor.replace('\\', "\\\\").replace('"', "\\\"");
        valor = '"' + valor + '"';
    }
    return QByteArrayLiteral("remove: ID=") + valor;
}

bool TerminarArranqueX11(const QByteArray& id)
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || id.isEmpty())
        return false;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!c || !pantalla)
        return false;
    const auto atomo = [c](const char* nombre) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    };
    const xcb_atom_t inicio = atomo("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t resto = atomo("_NET_STARTUP_INFO");
    // The protocol asks for a window of the sender's own in each message.
    const xcb_window_t propia = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, propia, pantalla->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The message travels 20 bytes at a time, its NUL included.
    const QByteArray mensaje = MensajeFinDeArranque(id);
    const qsizetype largo = mensaje.size() + 1;
    for (qsizetype enviado = 0; enviado < largo; enviado += 20) {
        xcb_client_message_event_t e{};
        e.response_type = XCB_CLIENT_MESSAGE;
        e.format = 8;
        e.window = propia;
        e.type = enviado == 0 ? inicio : resto;
        std::memcpy(e.data.data8, mensaje.constData() + enviado, size_t(qMin<qsizetype>(20, largo - enviado)));
        xcb_send_event(c, 0, pantalla->root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&e));
    }
    xcb_destroy_window(c, propia);
    // The program ends next; the message must be on its way before.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return true;
}
