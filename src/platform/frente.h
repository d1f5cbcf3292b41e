// Bringing the running game to the front when a later start knocks, and
// ending that start's busy cursor on X11.
#pragma once

#include <QByteArray>

#include <functional>

class QWidget;
class QWindow;

// Raises the game and activates only its topmost window (an open modal
// window, otherwise `principal`), handing the platform `token`, the knock's
// activation token, for that one request: Qt's Wayland plugin reads it from
// XDG_ACTIVATION_TOKEN when a window asks to be activated. The variable is
// cleared again afterwards, so that no token (the game's own launch token
// included) is spent by a later request. `activar` stands in for
// QWindow::requestActivate in tests.
void TraerAlFrente(QWidget& principal, const QByteArray& token,
                   const std::function<void(QWindow*)>& activar = {});

// The startup-notification message that ends the launch `id`
// ("remove: ID=…"), quoted as the protocol asks when the id holds a space,
// a quote or a backslash.
QByteArray MensajeFinDeArranque(const QByteArray& id);

// Sends that message to the X server this program is connected to, so that
// the launcher's busy cursor for a start that opens no window ends. False
// when the program is not on X11 or has no id.
bool TerminarArranqueX11(const QByteArray& id);
