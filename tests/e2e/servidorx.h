// The real game under an X server of its own, driven with xdotool and
// watched through screenshots: only a real server shows maximizing, the
// single-instance start and real mouse input.
#pragma once

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ServidorX {
public:
    static constexpr int Ancho = 1024;
    static constexpr int Alto = 768;

    bool Arrancar()
    {
        // The first display number without a socket; Xvfb itself refuses a
        // taken one, and then the next is tried.
        for (int n = 90 + QCoreApplication::applicationPid() % 50; n < 200; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            pantalla = QStringLiteral(":%1").arg(n);
            xvfb = std::make_unique<QProcess>();
            xvfb->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            xvfb->start(QStringLiteral("Xvfb"), {pantalla, QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("%1x%2x24").arg(Ancho).arg(Alto),
                                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                 // Without it the server resets whenever its last client
                                                 // leaves, and refuses the next game for a moment.
                                                 QStringLiteral("-noreset")});
            if (!xvfb->waitForStarted(5000))
                return false;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            if (QTest::qWaitFor([&] { return QFile::exists(socket) || xvfb->state() != QProcess::Running; }, 10000) &&
                xvfb->state() == QProcess::Running && Ejecutar({QStringLiteral("xdpyinfo")}).contains("dimensions"))
                return true;
            xvfb->kill();
            xvfb->waitForFinished();
        }
        return false;
    }

    ~ServidorX()
    {
        if (xvfb) {
            xvfb->terminate();
            xvfb->waitForFinished(5000);
        }
    }

    // The server gone at once, as when a session's display goes away.
    void Matar()
    {
        if (xvfb) {
            xvfb->kill();
            xvfb->waitForFinished(5000);
        }
    }

    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), pantalla);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tiempoDeEjecucion.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), datosCompartidos.isEmpty() ? datos.path() : datosCompartidos);
        for (auto i = plataforma.cbegin(); i != plataforma.cend(); ++i)
            env.insert(i.key(), i.value());
        return env;
    }

    // What the game is started with besides, such as a Wayland platform
    // (the tools that drive the screen ignore it).
    QHash<QString, QString> plataforma;

    QByteArray Ejecutar(const QStringList& orden, int espera = 15000) const
    {
        QProcess p;
        p.setProcessEnvironment(Entorno());
        p.start(orden.first(), orden.mid(1));
        p.waitForFinished(espera);
        return p.readAllStandardOutput();
    }

    QImage Captura() const
    {
        return QImage::fromData(Ejecutar({QStringLiteral("import"), QStringLiteral("-window"), QStringLiteral("root"),
                                          QStringLiteral("png:-")}),
                                "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }

    void Clic(QPoint p) const
    {
        Ejecutar({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(p.x()),
                  QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Waits until the game's window is on screen; returns its X id.
    QString EsperarVentana() const
    {
        QString id;
        const bool visible = QTest::qWaitFor(
            [&] {
                id = QString::fromLatin1(Ejecutar({QStringLiteral("xdotool"), QStringLiteral("search"),
                                                   QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                   QStringLiteral("^Tolvin$")}))
                         .trimmed();
                return !id.isEmpty();
            },
            20000);
        return visible ? id.section(QLatin1Char('\n'), 0, 0) : QString();
    }

    std::unique_ptr<QProcess> ArrancarJuego() const
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(Entorno());
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(QStringLiteral(TOLVIN_BINARIO), {});
        p->waitForStarted();
        return p;
    }

    // The game's hall of fame, in a data folder of this server's own unless
    // it shares one with other servers' games.
    QString ArchivoRecords() const
    {
        return (datosCompartidos.isEmpty() ? datos.path() : datosCompartidos) + QStringLiteral("/tolvin/sco.sco");
    }
    void CompartirDatos(const QString& carpeta) { datosCompartidos = carpeta; }

    // A window's place on the screen, from its X id.
    QRect Geometria(const QString& id) const
    {
        const QString info = QString::fromLatin1(Ejecutar({QStringLiteral("xwininfo"), QStringLiteral("-id"), id}));
        const auto valor = [&](const char* clave) {
            return QRegularExpression(QString::fromLatin1(clave) + QStringLiteral(":\\s+(-?\\d+)"))
                .match(info)
                .captured(1)
                .toInt();
        };
        return {valor("Absolute upper-left X"), valor("Absolute upper-left Y"), valor("Width"), valor("Height")};
    }

    // Lets a compositor's window on this server learn where the pointer is.
    // weston's X11 back end moves its own pointer by the difference between
    // two X motion events and takes the absolute place only when the pointer
    // enters its window; mapped under the pointer, the window sees no entry,
    // and every xdotool move lands off by where the pointer was. A small
    // window opened under the pointer and closed again hands it one.
    bool EntrarPuntero() const
    {
        Ejecutar({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QString::number(Ancho - 1),
                  QString::number(Alto - 1)});
        QProcess ventana;
        ventana.setProcessEnvironment(Entorno());
        ventana.setStandardOutputFile(QProcess::nullDevice());
        ventana.start(QStringLiteral("xev"), {QStringLiteral("-geometry"),
                                              QStringLiteral("16x16+%1+%2").arg(Ancho - 16).arg(Alto - 16),
                                              QStringLiteral("-name"), QStringLiteral("tolvin-entrada")});
        const bool vista = ventana.waitForStarted(5000) && !EsperarVentana(QStringLiteral("tolvin-entrada")).isEmpty();
        ventana.kill();
        ventana.waitForFinished(5000);
        return vista;
    }

    // Waits until the window `id` has the keyboard: a window is mapped before
    // it is given the input focus, and keys typed in between go elsewhere.
    bool EsperarFoco(const QString& id, int espera = 10000) const
    {
        return QTest::qWaitFor(
            [&] {
                return QString::fromLatin1(Ejecutar({QStringLiteral("xdotool"), QStringLiteral("getwindowfocus")}))
                           .trimmed() == id;
            },
            espera);
    }

    // Waits for a visible window with this exact name; returns its X id.
    QString EsperarVentana(const QString& nombre, int espera = 20000) const
    {
        QString id;
        const bool visible = QTest::qWaitFor(
            [&] {
                id = QString::fromUtf8(Ejecutar({QStringLiteral("xdotool"), QStringLiteral("search"),
                                                 QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                 QLatin1Char('^') + nombre + QLatin1Char('$')}))
                         .trimmed();
                return !id.isEmpty();
            },
            espera);
        return visible ? id.section(QLatin1Char('\n'), 0, 0) : QString();
    }

    QString pantalla;

private:
    std::unique_ptr<QProcess> xvfb;
    QTemporaryDir tiempoDeEjecucion;
    QTemporaryDir datos;
    QString datosCompartidos;
};
