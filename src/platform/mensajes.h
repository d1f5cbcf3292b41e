// What Qt itself says reaches the player as the game's own lines: one line
// each, after "tolvin: ". A display that cannot be opened is told with Qt's
// own reason instead of its advice to reinstall.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

struct MensajeQt {
    QtMsgType tipo;
    QByteArray categoria;
    QString texto;
};

// "tolvin: " and the text on one line, without a line break at the end.
QString LineaDeMensaje(QtMsgType tipo, const QString& texto);

// The one line for a display that could not be opened, from what Qt said
// while it tried each platform: which platform, which variable named the
// display, Qt's reason, and for a missing platform the Debian package that
// brings it. `entorno` reads a variable (empty when unset).
QString LineaSinPantalla(const QList<MensajeQt>& dicho, const std::function<QByteArray(const char*)>& entorno);

// Holds Qt's messages back until Soltar(): while QApplication opens the
// display, a failure must end in the one line above, not in Qt's own.
// Afterwards every message goes out through LineaDeMensaje.
namespace mensajes {
void Retener();
void Soltar();
} // namespace mensajes
