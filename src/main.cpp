// The program: one game per user, the display, the main window, and a save on every way out.
#include "platform/instancia.h"
#include "platform/mensajes.h"
#include "platform/senales.h"
#include "pictures/FormFotos.h"
#include "window/FormPrincipal.h"
#include "platform/frente.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSessionManager>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QString Version()
{
    return QStringLiteral("%1.%2.%3").arg(TOLVIN_VERSION_MAYOR).arg(TOLVIN_VERSION_MENOR).arg(TOLVIN_VERSION_REVISION);
}

void Escribir(std::FILE* salida, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fflush(salida);
}

// The options are read before anything touches the display or the lock, so
// that --version and --help answer without a screen and beside a running
// game. Returns the exit status when the program should end here.
std::optional<int> LeerOrdenes(int argc, char* argv[])
{
    // A plain start, the usual one, has nothing to read.
    if (argc < 2)
        return std::nullopt;
    QStringList argumentos;
    for (int i = 0; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser ordenes;
    // Qt's own options are written with one dash (-platform xcb); they are
    // accepted here and left to QApplication.
    ordenes.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption ayuda({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    ordenes.addOption(ayuda);
    ordenes.addOption(version);
    for (const char* opcion : {"platform", "platformpluginpath", "platformtheme", "plugin", "display", "style",
                               "stylesheet", "qwindowgeometry", "qwindowtitle", "qwindowicon", "session"})
        ordenes.addOption(QCommandLineOption(QString::fromLatin1(opcion), {}, QStringLiteral("x")));
    for (const char* opcion : {"reverse", "widgetcount", "nograb", "dograb", "sync"})
        ordenes.addOption(QCommandLineOption(QString::fromLatin1(opcion)));

    const QString programa = QStringLiteral("tolvin");
    if (!ordenes.parse(argumentos)) {
        const QStringList desconocidas = ordenes.unknownOptionNames();
        const QString error = desconocidas.isEmpty()
                                  ? QStringLiteral("%1: %2\n").arg(programa, ordenes.errorText())
                                  : QStringLiteral("%1: opción desconocida: %2\n")
                                        .arg(programa, (desconocidas.first().size() == 1 ? QStringLiteral("-")
                                                                                          : QStringLiteral("--")) +
                                                           desconocidas.first());
        Escribir(stderr, error + QStringLiteral("Pruebe «%1 --help» para ver las opciones.\n").arg(programa));
        return 2;
    }
    if (ordenes.isSet(ayuda)) {
        Escribir(stdout, QStringLiteral("Uso: %1 [opción]\n"
                                        "Tolvin, un juego de memoria: descubra las parejas de cartas.\n"
                                        "\n"
                                        "Opciones:\n"
                                        "  -h, --help     muestra esta ayuda y termina\n"
                                        "  -v, --version  muestra la versión y termina\n"
                                        "\n"
                                        "Sin opciones abre el juego; si ya está abierto, lo trae al frente.\n")
                             .arg(programa));
        return 0;
    }
    if (ordenes.isSet(version)) {
        Escribir(stdout, QStringLiteral("%1 %2\n").arg(programa, Version()));
        return 0;
    }
    if (!ordenes.positionalArguments().isEmpty()) {
        Escribir(stderr, QStringLiteral("%1: argumento no esperado: %2\n"
                                        "Pruebe «%1 --help» para ver las opciones.\n")
                             .arg(programa, ordenes.positionalArguments().first()));
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    // A size limit must fail a write, not kill the game: the lock file is
    // the first thing written, before any window.
    std::signal(SIGXFSZ, SIG_IGN);

    if (const auto fin = LeerOrdenes(argc, argv))
        return *fin;

    // The launcher's tokens, read before Qt takes them from the environment:
    // a start that finds the game running hands them on or ends them.
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    const QByteArray arranque = qgetenv("DESKTOP_STARTUP_ID");

    mensajes::Retener();
    QApplication app(argc, argv);
    mensajes::Soltar();
    QApplication::setApplicationName(QStringLiteral("tolvin"));
    QApplication::setApplicationVersion(Version());
    // Lets the desktop match the window with its launcher and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tolvin.Tolvin"));

    // The lock is taken, and the game listens for later starts, before the
    // window is built, so that a second start always finds someone to knock
    // at. Only a game that answered ends this start.
    InstanciaUnica instancia;
    if (instancia.Arrancar(token) == InstanciaUnica::Arranque::YaAbierta) {
        // No window of this start will ever end the launcher's busy cursor.
        TerminarArranqueX11(arranque);
        return 0;
    }
    if (!instancia.Motivo().isEmpty())
        Escribir(stderr, QStringLiteral("tolvin: %1; el juego se abre igualmente.\n").arg(instancia.Motivo()));

    const FormFotos fotos = FormFotos::Integrado();
    FormPrincipal form(fotos);
    // When the display goes away, exit() runs in the middle of the event
    // loop: what the hall of fame still has to keep is saved from there.
    form.Fama().GuardarAlSalirDelProceso();

    // However the game ends, the hall of fame reaches the disk, with a name
    // still being typed: the close icon and the window manager close the
    // window, which saves it; a session that ends and a signal save it here.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.GuardarAlTerminar(); });
    SenalesDeCierre senales;
    QObject::connect(&senales, &SenalesDeCierre::Recibida, &form, [&form] {
        form.GuardarAlTerminar();
        QCoreApplication::exit(0);
    });

    instancia.AlLlamar([&form](const QByteArray& llegado) {
        form.showMaximized();
        TraerAlFrente(form, llegado);
    });
    form.MostrarMaximizada();
    // The launch token was for that first window; one left unused must not
    // be spent later on a knock's behalf.
    qunsetenv("XDG_ACTIVATION_TOKEN");
    return QApplication::exec();
}
