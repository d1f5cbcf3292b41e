// The single-instance lock, tried on the real program under an X server of
// its own: whatever a crash, a careless hand or another local user leaves in
// the lock's place, a start shows its window or ends within a bounded time,
// and only a live game that answers ends it.
#include "e2e/servidorx.h"
#include "platform/instancia.h"
#include "platform/frente.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QWindow>

#include <xcb/xcb.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <thread>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Two unprivileged users with no other rights, for what one could do to the
// other (root, which the tests may run as, ignores permissions). The player
// is nobody, whose name Qt's own fallback folder under /tmp would carry.
constexpr uid_t Jugador = 65534;
constexpr uid_t Otro = 64102;

// What a start did.
struct Arranque {
    bool ventana = false;
    bool termino = false;
    int codigo = -1;
    QString error;
    qint64 ms = 0;
};

QByteArray Ruta(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

bool Escribir(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no se puede leer)");
}

// A local socket bound at `ruta`, listening when asked; -1 on failure.
int Enchufe(const QString& ruta, bool escuchar)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray r = Ruta(ruta);
    if (fd < 0 || size_t(r.size()) >= sizeof(a.sun_path))
        return -1;
    std::memcpy(a.sun_path, r.constData(), size_t(r.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || (escuchar && ::listen(fd, 16) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How many knocked at a listening socket of ours.
int Llamadas(int fd)
{
    int n = 0;
    for (int c; (c = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC)) >= 0; ++n)
        ::close(c);
    return n;
}

bool Atiende(const QString& ruta)
{
    QLocalSocket s;
    s.connectToServer(ruta);
    return s.waitForConnected(2000);
}

bool EsDe(const QString& ruta, uid_t uid)
{
    return ::lchown(Ruta(ruta).constData(), uid, uid) == 0;
}

} // namespace

class TstInstancia : public QObject {
    Q_OBJECT

    ServidorX x;
    std::vector<std::unique_ptr<QProcess>> juegos;

    // A start of the game, with the given environment, as `uid` when given.
    QProcess* Lanzar(const QProcessEnvironment& env, uid_t uid = 0)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        if (uid) {
            const QString id = QString::number(uid);
            p->start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                                 QStringLiteral("--clear-groups"), QStringLiteral(TOLVIN_BINARIO)});
        } else {
            p->start(QStringLiteral(TOLVIN_BINARIO), {});
        }
        p->waitForStarted(10000);
        juegos.push_back(std::move(p));
        return juegos.back().get();
    }

    bool VentanaDe(const QProcess* p) const
    {
        return !x.Ejecutar({"xdotool", "search", "--all", "--onlyvisible", "--pid", QString::number(p->processId()),
                            "--name", "^Tolvin$"})
                    .trimmed()
                    .isEmpty();
    }

    int Ventanas() const
    {
        return QString::fromLatin1(x.Ejecutar({"xdotool", "search", "--onlyvisible", "--name", "^Tolvin$"}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .size();
    }

    // Starts the game and waits, at most `limite` ms, until it shows its
    // window or ends; a start that does neither in time fails the test.
    Arranque Probar(const QProcessEnvironment& env, int limite, uid_t uid = 0)
    {
        QElapsedTimer reloj;
        reloj.start();
        QProcess* p = Lanzar(env, uid);
        Arranque a;
        if (!QTest::qWaitFor(
                [&] {
                    a.termino = p->state() == QProcess::NotRunning;
                    a.ventana = !a.termino && VentanaDe(p);
                    return a.termino || a.ventana;
                },
                limite))
            qWarning("the start did nothing in %d ms", limite);
        a.ms = reloj.elapsed();
        if (a.termino)
            a.codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        // What the game wrote before its window showed may still sit in the
        // pipe.
        if (a.ventana)
            while (p->waitForReadyRead(100)) {
            }
        a.error = QString::fromUtf8(p->readAllStandardError());
        return a;
    }

    // The game's own warnings. Qt's lines about its own runtime folder come
    // out with the game's prefix too, but are not the game's to count.
    static int Avisos(const QString& error)
    {
        int n = 0;
        for (const QString& l : error.split(QLatin1Char('\n')))
            if (l.startsWith(QStringLiteral("tolvin: ")) && !l.startsWith(QStringLiteral("tolvin: QStandardPaths: ")))
                ++n;
        return n;
    }

    // The environment of a start with its own runtime folder.
    QProcessEnvironment Entorno(const QString& enEjecucion, const QString& datos) const
    {
        QProcessEnvironment env = x.Entorno();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), enEjecucion);
        env.insert(QStringLiteral("XDG_DATA_HOME"), datos);
        return env;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(x.Arrancar(), "Xvfb did not start"); }

    void cleanup()
    {
        for (auto& p : juegos)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        juegos.clear();
    }

    void loQueHayEnElLugarDelCerrojo_data()
    {
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<bool>("ventana");
        QTest::addColumn<bool>("aviso");
        QTest::addColumn<int>("limite");
        // A window within 20 s (the game loads its pictures on a shared
        // machine), an end within 10 s; a start that blocked would do
        // neither.
        QTest::newRow("nada") << "nada" << true << false << 20000;
        QTest::newRow("cerrojo de una partida caída") << "caida" << true << false << 20000;
        QTest::newRow("archivo vacío") << "vacio" << true << false << 20000;
        QTest::newRow("basura") << "basura" << true << false << 20000;
        QTest::newRow("cerrojo de otra máquina") << "otraMaquina" << true << false << 20000;
        QTest::newRow("cerrojo de solo lectura") << "soloLectura" << true << false << 20000;
        // Only the hold on the file shows a live game: a file that names a
        // live process but is held by none is a leftover (its number may
        // have been given to another program since).
        QTest::newRow("nombra un proceso vivo que no lo tiene") << "vivoSinCerrojo" << true << false << 20000;
        QTest::newRow("carpeta vacía") << "carpeta" << true << false << 20000;
        QTest::newRow("FIFO") << "fifo" << true << false << 20000;
        QTest::newRow("enchufe") << "enchufe" << true << false << 20000;
        QTest::newRow("enlace a un archivo ajeno") << "enlace" << true << false << 20000;
        QTest::newRow("FIFO en el lugar del enchufe") << "fifoEnchufe" << true << false << 20000;
        // What cannot be removed leaves the game unlocked, with one line.
        QTest::newRow("carpeta con algo dentro") << "carpetaLlena" << true << true << 20000;
        QTest::newRow("un juego que responde") << "juego" << false << false << 10000;
        QTest::newRow("un juego cuyo cerrojo se borró") << "juegoSinArchivo" << false << false << 10000;
        // Held but silent: the start knocks for a moment, then plays.
        QTest::newRow("un proceso vivo que no responde") << "vivoMudo" << true << true << 20000;
        // Ctrl+Z: the kernel still takes the knock's connection, but nobody
        // answers it.
        QTest::newRow("un juego detenido") << "juegoDetenido" << true << true << 20000;
    }
    void loQueHayEnElLugarDelCerrojo()
    {
        QFETCH(QString, lugar);
        QFETCH(bool, ventana);
        QFETCH(bool, aviso);
        QFETCH(int, limite);

        QTemporaryDir enEjecucion, datos, fuera;
        QVERIFY(enEjecucion.isValid() && datos.isValid() && fuera.isValid());
        const QString cerrojo = enEjecucion.filePath(QStringLiteral("tolvin.lock"));
        const QString enchufe = enEjecucion.filePath(QStringLiteral("tolvin.socket"));
        const QByteArray maquina = QSysInfo::machineHostName().toUtf8();
        const QByteArray vivo = QByteArray::number(QCoreApplication::applicationPid());
        const QProcessEnvironment env = Entorno(enEjecucion.path(), datos.path());

        int retenido = -1;
        int ajeno = -1;
        const QString intacto = fuera.filePath(QStringLiteral("intacto"));
        QVERIFY(Escribir(intacto, "no se toca\n"));
        if (lugar == "caida") {
            QProcess muerto;
            muerto.start(QStringLiteral("true"), {});
            QVERIFY(muerto.waitForStarted());
            const qint64 pid = muerto.processId();
            QVERIFY(muerto.waitForFinished());
            QVERIFY(Escribir(cerrojo, QByteArray::number(pid) + '\n' + maquina + '\n'));
        } else if (lugar == "vacio") {
            QVERIFY(Escribir(cerrojo, {}));
        } else if (lugar == "basura") {
            QVERIFY(Escribir(cerrojo, QByteArray("\xff\xfe\0basura\n\n-1\n", 14).repeated(300)));
        } else if (lugar == "otraMaquina") {
            QVERIFY(Escribir(cerrojo, vivo + "\notra-maquina\n"));
        } else if (lugar == "soloLectura") {
            QVERIFY(Escribir(cerrojo, "1\n" + maquina + '\n'));
            QVERIFY(::chmod(Ruta(cerrojo).constData(), 0400) == 0);
        } else if (lugar == "vivoSinCerrojo") {
            QVERIFY(Escribir(cerrojo, vivo + '\n' + maquina + '\n'));
        } else if (lugar == "carpeta") {
            QVERIFY(QDir().mkdir(cerrojo));
        } else if (lugar == "carpetaLlena") {
            QVERIFY(QDir().mkdir(cerrojo));
            QVERIFY(Escribir(cerrojo + QStringLiteral("/algo"), "algo\n"));
        } else if (lugar == "fifo") {
            QVERIFY(::mkfifo(Ruta(cerrojo).constData(), 0600) == 0);
        } else if (lugar == "enchufe") {
            ajeno = Enchufe(cerrojo, true);
            QVERIFY(ajeno >= 0);
        } else if (lugar == "enlace") {
            QVERIFY(QFile::link(intacto, cerrojo));
        } else if (lugar == "fifoEnchufe") {
            QVERIFY(::mkfifo(Ruta(enchufe).constData(), 0600) == 0);
        } else if (lugar == "juego" || lugar == "juegoSinArchivo" || lugar == "juegoDetenido") {
            QProcess* primero = Lanzar(env);
            QVERIFY(QTest::qWaitFor([&] { return VentanaDe(primero); }, 20000));
            if (lugar == "juegoSinArchivo")
                QVERIFY(QFile::remove(cerrojo));
            if (lugar == "juegoDetenido")
                QVERIFY(::kill(pid_t(primero->processId()), SIGSTOP) == 0);
        } else if (lugar == "vivoMudo") {
            QVERIFY(Escribir(cerrojo, vivo + '\n' + maquina + '\n'));
            retenido = ::open(Ruta(cerrojo).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(retenido >= 0 && ::flock(retenido, LOCK_EX | LOCK_NB) == 0);
        }

        const Arranque a = Probar(env, limite);
        qInfo("%s: %s after %lld ms", qPrintable(lugar), a.ventana ? "window" : a.termino ? "ended" : "neither",
              a.ms);
        QVERIFY2(a.ventana || a.termino, "the start neither showed its window nor ended: it blocked");
        QCOMPARE(a.ventana, ventana);
        QCOMPARE(Avisos(a.error), aviso ? 1 : 0);
        if (lugar == "juegoDetenido" || lugar == "vivoMudo")
            QVERIFY2(a.error.contains(QStringLiteral("no responde")), qPrintable(a.error));
        if (!ventana) {
            QCOMPARE(a.codigo, 0);
            QCOMPARE(Ventanas(), 1);
        }
        // A game that took the lock answers the next start; a game that
        // plays unlocked leaves the lock's place as it found it.
        if (ventana && !aviso) {
            QVERIFY(Atiende(enchufe));
            QVERIFY(QFileInfo(cerrojo).isFile() && !QFileInfo(cerrojo).isSymLink());
            QCOMPARE(Leer(cerrojo).split('\n').value(1), maquina);
        }
        if (lugar == "vivoMudo") {
            QCOMPARE(Leer(cerrojo), vivo + '\n' + maquina + '\n');
            QVERIFY(::flock(retenido, LOCK_UN) == 0);
            ::close(retenido);
        }
        if (lugar == "carpetaLlena")
            QCOMPARE(Leer(cerrojo + QStringLiteral("/algo")), QByteArray("algo\n"));
        if (ajeno >= 0) {
            QCOMPARE(Llamadas(ajeno), 0);
            ::close(ajeno);
        }
        QCOMPARE(Leer(intacto), QByteArray("no se toca\n"));
    }

    // Another local user's leftovers in the shared temporary folder and in
    // the player's own fallback folder. The game runs as an unprivileged
    // player, the leftovers belong to another unprivileged user.
    void otroUsuario_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("aviso");
        // What the game once fell back to: the first user to create
        // /tmp/runtime-<name>, /tmp/tolvin.lock or /tmp/tolvin.socket
        // stopped, hung or answered every other user's game.
        QTest::newRow("restos ajenos en la carpeta temporal, cerrojo FIFO") << "temporal" << false;
        QTest::newRow("restos ajenos en la carpeta temporal, cerrojo con basura") << "temporalBasura" << false;
        QTest::newRow("XDG_RUNTIME_DIR de otro usuario") << "runtimeAjeno" << false;
        QTest::newRow("carpeta de reserva de otro usuario") << "reservaAjena" << true;
        QTest::newRow("carpeta de reserva abierta a todos") << "reservaAbierta" << true;
        QTest::newRow("carpeta de reserva que es un enlace") << "reservaEnlace" << true;
    }
    void otroUsuario()
    {
        QFETCH(QString, caso);
        QFETCH(bool, aviso);
        if (::geteuid() != 0)
            QSKIP("acting as two other users needs root (setpriv)");

        QTemporaryDir base;
        QVERIFY(base.isValid());
        QVERIFY(::chmod(Ruta(base.path()).constData(), 0755) == 0);
        const QString home = base.filePath(QStringLiteral("casa"));
        const QString temporal = base.filePath(QStringLiteral("tmp"));
        const QString ajena = base.filePath(QStringLiteral("ajena"));
        for (const QString& d : {home, temporal, ajena})
            QVERIFY(QDir().mkdir(d));
        QVERIFY(EsDe(home, Jugador) && ::chmod(Ruta(home).constData(), 0700) == 0);
        QVERIFY(::chmod(Ruta(temporal).constData(), 01777) == 0);
        QVERIFY(EsDe(ajena, Otro) && ::chmod(Ruta(ajena).constData(), 0700) == 0);
        const QString cache = home + QStringLiteral("/.cache");
        QVERIFY(QDir().mkdir(cache) && EsDe(cache, Jugador));
        const QString reserva = cache + QStringLiteral("/tolvin");

        QProcessEnvironment env = x.Entorno();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("TMPDIR"), temporal);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/datos"));

        // The other user's leftovers where every user's game once looked.
        for (const QString& d : {QStringLiteral("/runtime-nobody"), QStringLiteral("/runtime-%1").arg(Jugador)}) {
            QVERIFY(QDir().mkdir(temporal + d));
            QVERIFY(EsDe(temporal + d, Otro) && ::chmod(Ruta(temporal + d).constData(), 0700) == 0);
        }
        if (caso == "temporalBasura")
            QVERIFY(Escribir(temporal + QStringLiteral("/tolvin.lock"), "basura\n"));
        else
            QVERIFY(::mkfifo(Ruta(temporal + QStringLiteral("/tolvin.lock")).constData(), 0666) == 0);
        QVERIFY(EsDe(temporal + QStringLiteral("/tolvin.lock"), Otro));
        const int ajeno = Enchufe(temporal + QStringLiteral("/tolvin.socket"), true);
        QVERIFY(ajeno >= 0);
        QVERIFY(::chmod(Ruta(temporal + QStringLiteral("/tolvin.socket")).constData(), 0777) == 0);
        QVERIFY(EsDe(temporal + QStringLiteral("/tolvin.socket"), Otro));

        if (caso == "runtimeAjeno") {
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), ajena);
        } else if (caso == "reservaAjena") {
            QVERIFY(QDir().mkdir(reserva) && EsDe(reserva, Otro) && ::chmod(Ruta(reserva).constData(), 0777) == 0);
        } else if (caso == "reservaAbierta") {
            QVERIFY(QDir().mkdir(reserva) && EsDe(reserva, Jugador) &&
                    ::chmod(Ruta(reserva).constData(), 0777) == 0);
        } else if (caso == "reservaEnlace") {
            QVERIFY(QFile::link(ajena, reserva));
            QVERIFY(::lchown(Ruta(reserva).constData(), Jugador, Jugador) == 0);
        }

        const Arranque a = Probar(env, 20000, Jugador);
        qInfo("%s: %s after %lld ms", qPrintable(caso), a.ventana ? "window" : a.termino ? "ended" : "neither",
              a.ms);
        QCOMPARE(Llamadas(ajeno), 0);
        QVERIFY2(a.ventana, qPrintable(a.error));
        QCOMPARE(Avisos(a.error), aviso ? 1 : 0);
        // Every line, Qt's included, is the game's.
        for (const QString& l : a.error.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(l.startsWith(QStringLiteral("tolvin: ")), qPrintable(l));
        // A second start of the player's own: it knocks at the first game
        // when there is a lock, and never at the other user's socket.
        const Arranque b = Probar(env, aviso ? 20000 : 10000, Jugador);
        QVERIFY2(b.ventana || b.termino, "the second start blocked");
        QCOMPARE(b.termino, !aviso);
        QCOMPARE(Llamadas(ajeno), 0);
        ::close(ajeno);

        // Nothing of the player's went into a folder of someone else's.
        QCOMPARE(QDir(ajena).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        if (caso == "reservaAjena" || caso == "reservaAbierta")
            QCOMPARE(QDir(reserva).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        if (!aviso) {
            struct stat st {};
            QVERIFY(::lstat(Ruta(reserva).constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(st.st_uid, Jugador);
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
            QVERIFY(QFileInfo(reserva + QStringLiteral("/tolvin.lock")).isFile());
        }
    }

    // The knock's one message, with and without the launcher's activation
    // token, through a real lock and socket: the running game answers, the
    // token (or none: never the game's own launch token) is what the
    // platform holds while exactly one window, the topmost, asks to be
    // activated, and nothing of it is left for a later request.
    void laLlamadaLlevaSuToken_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<QByteArray>("entregado");
        QTest::addColumn<bool>("modal");
        QTest::newRow("sin token") << QByteArray() << QByteArray("traer\n") << QByteArray() << false;
        QTest::newRow("sin token, ventana modal") << QByteArray() << QByteArray("traer\n") << QByteArray() << true;
        QTest::newRow("con token") << QByteArray("tolvin-42_TIME9") << QByteArray("traer token=tolvin-42_TIME9\n")
                                   << QByteArray("tolvin-42_TIME9") << false;
        QTest::newRow("con token, ventana modal") << QByteArray("a/b+c=") << QByteArray("traer token=a/b+c=\n")
                                                  << QByteArray("a/b+c=") << true;
        // What would break the line is left out; the game still answers.
        QTest::newRow("token con espacio") << QByteArray("a b") << QByteArray("traer\n") << QByteArray() << false;
        QTest::newRow("token con salto de línea") << QByteArray("a\ntraer") << QByteArray("traer\n") << QByteArray()
                                                  << false;
        QTest::newRow("token demasiado largo") << QByteArray(2000, 'x') << QByteArray("traer\n") << QByteArray()
                                               << false;
    }
    void laLlamadaLlevaSuToken()
    {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, linea);
        QFETCH(QByteArray, entregado);
        QFETCH(bool, modal);

        QCOMPARE(llamada::Pedido(token), linea);
        QCOMPARE(llamada::Leer(linea), std::optional<QByteArray>(entregado));

        QTemporaryDir enEjecucion;
        QVERIFY(enEjecucion.isValid());
        const QByteArray antes = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(enEjecucion.path()));
        // The running game's own launch token, unused.
        qputenv("XDG_ACTIVATION_TOKEN", "propio");

        QWidget principal;
        principal.setWindowTitle(QStringLiteral("principal"));
        principal.show();
        QDialog dialogo(&principal);
        if (modal)
            dialogo.open();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));

        InstanciaUnica primera;
        QCOMPARE(primera.Arrancar(), InstanciaUnica::Arranque::Primera);
        QList<QWindow*> activadas;
        QList<QByteArray> tokens;
        primera.AlLlamar([&](const QByteArray& llegado) {
            TraerAlFrente(principal, llegado, [&](QWindow* w) {
                activadas << w;
                tokens << qgetenv("XDG_ACTIVATION_TOKEN");
            });
        });

        std::atomic<bool> hecho = false;
        InstanciaUnica::Arranque resultado{};
        std::thread segunda([&] {
            InstanciaUnica otra;
            resultado = otra.Arrancar(token);
            hecho = true;
        });
        const bool termino = QTest::qWaitFor([&] { return hecho.load(); }, 10000);
        segunda.join();
        qputenv("XDG_RUNTIME_DIR", antes);
        QVERIFY(termino);
        QCOMPARE(resultado, InstanciaUnica::Arranque::YaAbierta);
        QTRY_COMPARE(activadas.size(), 1);
        QCOMPARE(activadas.first(), modal ? dialogo.windowHandle() : principal.windowHandle());
        QCOMPARE(tokens.first(), entregado);
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }

    // The startup-notification message a second start sends on X11, quoted
    // as the protocol asks.
    void elFinDelArranque_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<QByteArray>("mensaje");
        QTest::newRow("simple") << QByteArray("lanzador-12_TIME345") << QByteArray("remove: ID=lanzador-12_TIME345");
        QTest::newRow("con espacio") << QByteArray("a b") << QByteArray("remove: ID=\"a b\"");
        QTest::newRow("con comillas y barra") << QByteArray("a\"b\\c") << QByteArray("remove: ID=\"a\\\"b\\\\c\"");
    }
    void elFinDelArranque()
    {
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, mensaje);
        QCOMPARE(MensajeFinDeArranque(id), mensaje);
    }

    // A second start that finds the game ends the launcher's busy cursor:
    // the X server carries its "remove" message to whoever listens on the
    // root window, as a launcher does.
    void laSegundaTerminaSuArranqueEnX11()
    {
        xcb_connection_t* c = xcb_connect(x.pantalla.toLatin1().constData(), nullptr);
        QVERIFY(c && !xcb_connection_has_error(c));
        const auto cerrar = qScopeGuard([c] { xcb_disconnect(c); });
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const uint32_t mascara = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, raiz, XCB_CW_EVENT_MASK, &mascara);
        const auto atomo = [c](const char* n) {
            auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(n)), n), nullptr);
            const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(r);
            return a;
        };
        const xcb_atom_t inicio = atomo("_NET_STARTUP_INFO_BEGIN");
        const xcb_atom_t resto = atomo("_NET_STARTUP_INFO");

        QTemporaryDir enEjecucion, datos;
        QVERIFY(enEjecucion.isValid() && datos.isValid());
        QProcessEnvironment env = Entorno(enEjecucion.path(), datos.path());
        QProcess* primero = Lanzar(env);
        QVERIFY(QTest::qWaitFor([&] { return VentanaDe(primero); }, 20000));
        // Whatever the first start said is not what this test listens for.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c))
            std::free(e);

        env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("prueba-7_TIME1234"));
        const Arranque a = Probar(env, 10000);
        QVERIFY(a.termino);
        QCOMPARE(a.codigo, 0);
        QByteArray mensaje;
        QVERIFY(QTest::qWaitFor(
            [&] {
                while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
                    if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                        const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                        if (m->type == inicio)
                            mensaje.clear();
                        if (m->type == inicio || m->type == resto)
                            mensaje.append(reinterpret_cast<const char*>(m->data.data8), 20);
                    }
                    std::free(e);
                }
                return mensaje.contains('\0');
            },
            5000));
        QCOMPARE(mensaje.left(mensaje.indexOf('\0')), QByteArray("remove: ID=prueba-7_TIME1234"));
        QCOMPARE(Ventanas(), 1);
    }

    // `ulimit -f 0` makes every write that grows a file fail; the game
    // plays on, and still answers a second start.
    void sinTamanoDeArchivoElJuegoSigue()
    {
        QTemporaryDir enEjecucion, datos;
        QVERIFY(enEjecucion.isValid() && datos.isValid());
        const QProcessEnvironment env = Entorno(enEjecucion.path(), datos.path());
        const auto lanzar = [&] {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("ulimit -f 0; exec \"$0\""),
                                              QStringLiteral(TOLVIN_BINARIO)});
            p->waitForStarted(10000);
            juegos.push_back(std::move(p));
            return juegos.back().get();
        };
        QProcess* primero = lanzar();
        QVERIFY2(QTest::qWaitFor([&] { return VentanaDe(primero) || primero->state() == QProcess::NotRunning; },
                                 20000),
                 "the game neither showed nor ended");
        QVERIFY2(primero->state() == QProcess::Running,
                 qPrintable(QStringLiteral("ended: status %1, %2")
                                .arg(primero->exitCode())
                                .arg(primero->exitStatus() == QProcess::CrashExit ? "killed" : "exited")));
        QProcess* segundo = lanzar();
        QVERIFY(segundo->waitForFinished(10000));
        QCOMPARE(segundo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo->exitCode(), 0);
        QCOMPARE(Ventanas(), 1);
        QVERIFY(primero->state() == QProcess::Running);
    }

    // A runtime folder whose name is no UTF-8: the lock and the socket go
    // into that very folder, and a second start finds the game there.
    void carpetaConUnByteLatino1()
    {
        QTemporaryDir base, datos;
        QVERIFY(base.isValid() && datos.isValid());
        const QByteArray carpeta = QFile::encodeName(base.path()) + "/caf\xe9";
        QVERIFY(::mkdir(carpeta.constData(), 0700) == 0);
        QProcessEnvironment env = Entorno(base.path(), datos.path());
        env.insert(QStringLiteral("BASE"), base.path());
        // QProcessEnvironment holds text; the byte goes in through the shell.
        const auto lanzar = [&] {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(QStringLiteral("bash"),
                     {QStringLiteral("-c"), QStringLiteral("XDG_RUNTIME_DIR=\"$BASE\"/$'caf\\xe9' exec \"$0\""),
                      QStringLiteral(TOLVIN_BINARIO)});
            p->waitForStarted(10000);
            juegos.push_back(std::move(p));
            return juegos.back().get();
        };
        QProcess* primero = lanzar();
        QVERIFY(QTest::qWaitFor([&] { return VentanaDe(primero); }, 20000));
        struct stat st {};
        QVERIFY(::lstat((carpeta + "/tolvin.lock").constData(), &st) == 0 && S_ISREG(st.st_mode));
        QVERIFY(::lstat((carpeta + "/tolvin.socket").constData(), &st) == 0 && S_ISSOCK(st.st_mode));

        QProcess* segundo = lanzar();
        QVERIFY(segundo->waitForFinished(10000));
        QCOMPARE(segundo->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segundo->exitCode(), 0);
        QCOMPARE(Avisos(QString::fromUtf8(segundo->readAllStandardError() + primero->readAllStandardError())), 0);
        QCOMPARE(Ventanas(), 1);
        // Nothing of the game's went into a folder with another name. Qt
        // itself, decoding the variable, makes an empty folder named with
        // U+FFFD as it starts; that is beyond the game's reach.
        const auto entradas = [](const QByteArray& ruta) {
            QByteArrayList nombres;
            if (DIR* d = ::opendir(ruta.constData())) {
                while (const dirent* e = ::readdir(d))
                    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                        nombres << e->d_name;
                ::closedir(d);
            }
            return nombres;
        };
        for (const QByteArray& nombre : entradas(QFile::encodeName(base.path()))) {
            if (nombre != "caf\xe9")
                QCOMPARE(entradas(QFile::encodeName(base.path()) + '/' + nombre), QByteArrayList());
        }
    }

    // However many starts race, one game comes up and every other start
    // knocks at it and ends.
    void veinteArranquesALaVezDanUnSoloJuego()
    {
        QTemporaryDir enEjecucion, datos;
        QVERIFY(enEjecucion.isValid() && datos.isValid());
        const QProcessEnvironment env = Entorno(enEjecucion.path(), datos.path());
        std::vector<QProcess*> arranques;
        for (int i = 0; i < 20; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            p->start(QStringLiteral(TOLVIN_BINARIO), {});
            arranques.push_back(p.get());
            juegos.push_back(std::move(p));
        }
        const auto terminados = [&] {
            return std::count_if(arranques.begin(), arranques.end(),
                                 [](QProcess* p) { return p->state() == QProcess::NotRunning; });
        };
        QVERIFY(QTest::qWaitFor([&] { return terminados() >= 19; }, 90000));
        QVERIFY(QTest::qWaitFor([&] { return Ventanas() >= 1; }, 20000));
        QCOMPARE(terminados(), 19);
        QCOMPARE(Ventanas(), 1);
        for (QProcess* p : arranques) {
            if (p->state() == QProcess::NotRunning) {
                QCOMPARE(p->exitStatus(), QProcess::NormalExit);
                QCOMPARE(p->exitCode(), 0);
            } else {
                QVERIFY(VentanaDe(p));
            }
            QCOMPARE(Avisos(QString::fromUtf8(p->readAllStandardError())), 0);
        }
    }
};

QTEST_MAIN(TstInstancia)
#include "tst_instancia.moc"
