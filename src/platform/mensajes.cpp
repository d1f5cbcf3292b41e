// One prefix for every line the program writes, Qt's included.
#include "platform/mensajes.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

namespace {

// The Debian package that brings each of Qt's platforms.
QString Paquete(const QString& plataforma)
{
    // Matched by prefix, so "wayland-egl" gets the same package as "wayland".
    if (plataforma.startsWith(QLatin1String("wayland")))
        return QStringLiteral("qt6-wayland");
    static const QStringList base = {QStringLiteral("xcb"),    QStringLiteral("offscreen"),
                                     QStringLiteral("minimal"), QStringLiteral("minimalegl"),
                                     QStringLiteral("eglfs"),  QStringLiteral("linuxfb"),
                                     QStringLiteral("vnc"),    QStringLiteral("vkkhrdisplay")};
    // A platform outside the list gives an empty string, and the caller then leaves the package
    // out of its line.
    return base.contains(plataforma) ? QStringLiteral("libqt6gui6") : QString();
}

// The variable that names the display a platform opens.
QString Variable(const QString& plataforma, const std::function<QByteArray(const char*)>& entorno)
{
    // A platform such as "offscreen" has no entry here and yields an empty result, so no variable
    // is shown for it.
    const char* nombre = plataforma == QLatin1String("xcb")            ? "DISPLAY"
                         : plataforma.startsWith(QLatin1String("wayland")) ? "WAYLAND_DISPLAY"
                                                                           : nullptr;
    if (!nombre)
        return {};
    const QByteArray valor = entorno(nombre);
    // Unset and empty read alike: "DISPLAY sin definir" in both cases, otherwise for example
    // "DISPLAY=:0".
    return valor.isEmpty() ? QStringLiteral("%1 sin definir").arg(QLatin1String(nombre))
                           : QStringLiteral("%1=%2").arg(QLatin1String(nombre), QString::fromLocal8Bit(valor));
}

// Trims each line, drops the blank ones and joins the rest with one space: "a\n\n  b " becomes "a
// b".
QString UnaLinea(const QString& texto)
{
    QStringList partes;
    for (const QString& l : texto.split(QLatin1Char('\n')))
        if (!l.trimmed().isEmpty())
            partes << l.trimmed();
    return partes.join(QLatin1Char(' '));
}

void Escribir(const QString& linea)
{
    std::fputs((linea + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
    // The fatal path leaves through std::_Exit, which need not flush stdio buffers, so the line is
    // pushed out here.
    std::fflush(stderr);
}

// Filled by Retenido in order of arrival, which LineaSinPantalla relies on; Soltar replays and
// empties it.
QList<MensajeQt> retenidos;

void Retenido(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    // The fatal text itself is not added to the list: the line is built only from what came before
    // it.
    if (tipo == QtFatalMsg) {
        // Qt would abort with a core dump and advice to reinstall; nothing
        // has been built yet that needs an orderly end.
        Escribir(LineaSinPantalla(retenidos, [](const char* v) { return qgetenv(v); }));
        std::_Exit(1);
    }
    // The category is copied because the context only lends a pointer to it.
    retenidos.append({tipo, QByteArray(contexto.category), texto});
}

void Directo(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    Escribir(LineaDeMensaje(tipo, texto));
}

} // namespace

QString LineaDeMensaje(QtMsgType, const QString& texto)
{
    return QStringLiteral("tolvin: ") + UnaLinea(texto);
}

// Walks the messages in order, gathering reasons until one names a platform that failed to load;
// that platform takes them. With DISPLAY=:0, a warning "no connection" followed by the load
// failure of "xcb" gives "xcb (DISPLAY=:0): no connection".
QString LineaSinPantalla(const QList<MensajeQt>& dicho, const std::function<QByteArray(const char*)>& entorno)
{
    static const QRegularExpression noEsta(QStringLiteral("Could not find the Qt platform plugin \"([^\"]*)\""));
    static const QRegularExpression fallo(QStringLiteral("Could not load the Qt platform plugin \"([^\"]*)\""));
    QStringList partes;
    QStringList razones;
    for (const MensajeQt& m : dicho) {
        if (const auto c = noEsta.match(m.texto); c.hasMatch()) {
            const QString plataforma = c.captured(1);
            const QString paquete = Paquete(plataforma);
            QString parte = QStringLiteral("falta la plataforma «%1» de Qt").arg(plataforma);
            if (const QByteArray pedida = entorno("QT_QPA_PLATFORM"); !pedida.isEmpty())
                parte += QStringLiteral(" (QT_QPA_PLATFORM=%1)").arg(QString::fromLocal8Bit(pedida));
            if (!paquete.isEmpty())
                parte += QStringLiteral(", que trae el paquete %1").arg(paquete);
            partes << parte;
            // Reasons gathered before a missing platform are dropped, so that they are not pinned
            // on the next one.
            razones.clear();
        } else if (const auto f = fallo.match(m.texto); f.hasMatch()) {
            const QString plataforma = f.captured(1);
            const QString variable = Variable(plataforma, entorno);
            QString parte = plataforma;
            if (!variable.isEmpty())
                parte += QStringLiteral(" (%1)").arg(variable);
            if (!razones.isEmpty())
                parte += QStringLiteral(": ") + razones.join(QStringLiteral(", "));
            partes << parte;
            // Each platform starts with no reasons, or it would repeat those of the one before.
            razones.clear();
        } else if (m.tipo != QtDebugMsg) {
            // Info, warnings and critical messages all count as reasons; only debug output is left
            // out.
            razones << UnaLinea(m.texto);
        }
    }
    if (partes.isEmpty()) {
        // Nothing Qt said names a platform: at least the display asked for.
        const QString variable = Variable(QStringLiteral("xcb"), entorno);
        partes << (razones.isEmpty() ? variable : variable + QStringLiteral(": ") + razones.join(QStringLiteral(", ")));
    }
    // Several platforms tried end up in the same line, separated by "; ".
    return QStringLiteral("tolvin: no se puede abrir la pantalla: %1. El juego necesita un escritorio gráfico.")
        .arg(partes.join(QStringLiteral("; ")));
}

void mensajes::Retener()
{
    qInstallMessageHandler(Retenido);
}

// The handler is switched before the replay, so a message arriving meanwhile is written at once
// instead of growing the list being walked.
void mensajes::Soltar()
{
    qInstallMessageHandler(Directo);
    // The original context was not kept; an empty one will do, since Directo ignores it.
    for (const MensajeQt& m : std::as_const(retenidos))
        Directo(m.tipo, QMessageLogContext(), m.texto);
    // Emptied so that a second call does not write the same messages again.
    retenidos.clear();
}
