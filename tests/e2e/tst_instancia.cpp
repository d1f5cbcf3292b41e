// The single-instance lock, tried on the real program under an X server of
// its own: whatever a crash, a careless hand or another local user leaves in
// the lock's place, a start shows its window or ends within a bounded time,
// and only a live game that answers ends it.
#include "e2e/servidorx.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QSysInfo>

#include <cstring>
#include <fcntl.h>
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

    static int Avisos(const QString& error) { return int(error.count(QStringLiteral("tolvin: "))); }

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
        } else if (lugar == "juego" || lugar == "juegoSinArchivo") {
            QProcess* primero = Lanzar(env);
            QVERIFY(QTest::qWaitFor([&] { return VentanaDe(primero); }, 20000));
            if (lugar == "juegoSinArchivo")
                QVERIFY(QFile::remove(cerrojo));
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

QTEST_GUILESS_MAIN(TstInstancia)
#include "tst_instancia.moc"
