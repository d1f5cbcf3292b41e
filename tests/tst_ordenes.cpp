// The program's command line, run as a process, and the socket a later start
// knocks at: the options answer without a display and beside a running game,
// a start without a display says so in one line, and only a whole request
// line is answered.
#include "platform/instancia.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

struct Salida {
    int codigo = -1;
    QString out;
    QString err;
};

// A client of the game's socket that never blocks this test's event loop,
// which is the one that answers it.
struct Cliente {
    int fd = -1;
    QByteArray leido;
    bool cerrado = false;

    explicit Cliente(const std::string& ruta)
    {
        sockaddr_un a {};
        a.sun_family = AF_UNIX;
        ruta.copy(a.sun_path, sizeof(a.sun_path) - 1);
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Cliente()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Cliente(const Cliente&) = delete;
    Cliente& operator=(const Cliente&) = delete;

    bool Enviar(const QByteArray& datos) const
    {
        return ::send(fd, datos.constData(), size_t(datos.size()), MSG_NOSIGNAL) == datos.size();
    }
    // What has come back so far; `cerrado` once the game closed its end.
    void Recibir()
    {
        char bloque[64];
        while (!cerrado) {
            const ssize_t n = ::recv(fd, bloque, sizeof(bloque), 0);
            if (n > 0)
                leido.append(bloque, n);
            else if (n < 0 && errno == EAGAIN)
                return;
            else if (n == 0 || errno != EINTR)
                cerrado = true;
        }
    }
};

} // namespace

class TstOrdenes : public QObject {
    Q_OBJECT

    QTemporaryDir enEjecucion;

    // Without any display at all: an option that opened one would fail.
    QProcessEnvironment SinPantalla() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(v));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), enEjecucion.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return env;
    }

    Salida Ejecutar(const QStringList& argumentos, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TOLVIN_BINARIO), argumentos);
        Salida s;
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished();
            return s;
        }
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.out = QString::fromUtf8(p.readAllStandardOutput());
        s.err = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(enEjecucion.isValid());
        // The game's runtime folder for this process too, so that the lock
        // and the socket below are the ones the program looks for.
        qputenv("XDG_RUNTIME_DIR", enEjecucion.path().toLocal8Bit());
    }

    void opciones_data()
    {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<bool>("otroJuego");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("error");
        for (bool otro : {false, true}) {
            const char* sufijo = otro ? ", con otro juego abierto" : "";
            QTest::addRow("--version%s", sufijo) << QStringList{"--version"} << otro << 0 << "^tolvin 2\\.0\\.0\\n$"
                                                  << "^$";
            QTest::addRow("-v%s", sufijo) << QStringList{"-v"} << otro << 0 << "^tolvin 2\\.0\\.0\\n$" << "^$";
            QTest::addRow("--help%s", sufijo) << QStringList{"--help"} << otro << 0
                                               << "^Uso: tolvin .*juego.*--help.*--version" << "^$";
            QTest::addRow("-h%s", sufijo) << QStringList{"-h"} << otro << 0 << "^Uso: tolvin " << "^$";
            QTest::addRow("opción desconocida%s", sufijo)
                << QStringList{"--jugar-ya"} << otro << 2 << "^$"
                << "^tolvin: opción desconocida: --jugar-ya\\n.*--help";
            QTest::addRow("letra desconocida%s", sufijo)
                << QStringList{"-q"} << otro << 2 << "^$" << "^tolvin: opción desconocida: -q\\n";
            QTest::addRow("argumento de más%s", sufijo)
                << QStringList{"sco.sco"} << otro << 2 << "^$" << "^tolvin: argumento no esperado: sco\\.sco\\n";
        }
        // An unknown option is an error even beside a known one.
        QTest::addRow("--version con una desconocida")
            << QStringList{"--version", "--nada"} << false << 2 << "^$" << "opción desconocida: --nada";
    }
    void opciones()
    {
        QFETCH(QStringList, argumentos);
        QFETCH(bool, otroJuego);
        QFETCH(int, codigo);
        QFETCH(QString, salida);
        QFETCH(QString, error);

        InstanciaUnica instancia;
        int llamadas = 0;
        if (otroJuego) {
            QCOMPARE(instancia.Arrancar(), InstanciaUnica::Arranque::Primera);
            QVERIFY(instancia.Escuchando());
            instancia.AlLlamar([&](const QByteArray&) { ++llamadas; });
        }
        const Salida s = Ejecutar(argumentos, SinPantalla());
        QCOMPARE(s.codigo, codigo);
        const auto coincide = [](const QString& patron, const QString& texto) {
            return QRegularExpression(patron, QRegularExpression::DotMatchesEverythingOption).match(texto).hasMatch();
        };
        QVERIFY2(coincide(salida, s.out), qPrintable(s.out));
        QVERIFY2(coincide(error, s.err), qPrintable(s.err));
        // An option never knocks at the running game.
        QCoreApplication::processEvents();
        QCOMPARE(llamadas, 0);
    }

    void laAyudaEsCorta()
    {
        const Salida s = Ejecutar({"--help"}, SinPantalla());
        QCOMPARE(s.codigo, 0);
        QVERIFY(s.out.count('\n') <= 12);
        QVERIFY(!s.out.contains("Usage") && !s.out.contains("Displays"));
    }

    void sinPantalla_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("sin DISPLAY") << QString();
        // A display nobody serves.
        QTest::newRow("pantalla que no responde") << QStringLiteral(":%1").arg(
            [] {
                int n = 300;
                while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                    ++n;
                return n;
            }());
    }
    void sinPantalla()
    {
        QFETCH(QString, display);
        QProcessEnvironment env = SinPantalla();
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        const Salida s = Ejecutar({}, env);
        QCOMPARE(s.codigo, 1);
        QCOMPARE(s.out, QString());
        QCOMPARE(s.err.count('\n'), 1);
        QVERIFY2(s.err.startsWith("tolvin: no se puede abrir la pantalla"), qPrintable(s.err));
        QVERIFY(!display.isEmpty() ? s.err.contains(display) : true);
    }

    // A start beside a running game knocks once at its socket and ends at
    // once, with no window of its own.
    void unaSegundaInstanciaLlamaALaPrimera()
    {
        InstanciaUnica instancia;
        QCOMPARE(instancia.Arrancar(), InstanciaUnica::Arranque::Primera);
        int llamadas = 0;
        instancia.AlLlamar([&](const QByteArray&) { ++llamadas; });
        QProcessEnvironment env = SinPantalla();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TOLVIN_BINARIO), QStringList());
        QVERIFY(p.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(llamadas, 1, 20000);
        // The event loop above may already have seen it end.
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    // The lock and the socket are the player's own.
    void elEnchufeEsPrivado()
    {
        InstanciaUnica instancia;
        QCOMPARE(instancia.Arrancar(), InstanciaUnica::Arranque::Primera);
        QCOMPARE(instancia.Motivo(), QString());
        QVERIFY(instancia.Escuchando());
        QCOMPARE(QFileInfo(QFile::decodeName(QByteArray::fromStdString(instancia.RutaCerrojo()))).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        struct stat st {};
        QCOMPARE(::lstat(instancia.RutaEnchufe().c_str(), &st), 0);
        QVERIFY(S_ISSOCK(st.st_mode));
        const QFileInfo enchufe(QFile::decodeName(QByteArray::fromStdString(instancia.RutaEnchufe())));
        QCOMPARE(enchufe.absolutePath(), QDir(enEjecucion.path()).absolutePath());
        QCOMPARE(enchufe.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // What a careless or hostile program of the player's own sends to the
    // socket: it is dropped, it never stops the game answering the next
    // real knock, and it never counts as one.
    void unaLlamadaMalaNoDetieneALaBuena_data()
    {
        QTest::addColumn<QByteArray>("enviado");
        QTest::addColumn<int>("clientes");
        QTest::addColumn<bool>("loCierra");
        QTest::newRow("se conecta y calla") << QByteArray() << 1 << false;
        QTest::newRow("más mudos que los que se atienden a la vez")
            << QByteArray() << InstanciaUnica::ConexionesMaximas + 4 << false;
        QTest::newRow("una línea sin fin") << QByteArray(llamada::LineaMaxima + 10, 'x') << 1 << true;
        QTest::newRow("una orden a medias") << QByteArrayLiteral("traer") << 1 << false;
        QTest::newRow("otra orden") << QByteArrayLiteral("salir\n") << 1 << true;
        QTest::newRow("un token con un espacio") << QByteArrayLiteral("traer token=a b\n") << 1 << true;
        QTest::newRow("un byte nulo") << QByteArrayLiteral("traer\0\n") << 1 << true;
    }
    void unaLlamadaMalaNoDetieneALaBuena()
    {
        QFETCH(QByteArray, enviado);
        QFETCH(int, clientes);
        QFETCH(bool, loCierra);
        InstanciaUnica instancia;
        QCOMPARE(instancia.Arrancar(), InstanciaUnica::Arranque::Primera);
        QList<QByteArray> tokens;
        instancia.AlLlamar([&](const QByteArray& t) { tokens.append(t); });

        std::vector<std::unique_ptr<Cliente>> malos;
        for (int i = 0; i < clientes; ++i) {
            malos.push_back(std::make_unique<Cliente>(instancia.RutaEnchufe()));
            QVERIFY(malos.back()->fd >= 0);
            QVERIFY(enviado.isEmpty() || malos.back()->Enviar(enviado));
        }
        if (loCierra) {
            QTRY_VERIFY_WITH_TIMEOUT((malos.front()->Recibir(), malos.front()->cerrado), 5000);
            QCOMPARE(malos.front()->leido, QByteArray());
        }

        Cliente bueno(instancia.RutaEnchufe());
        QVERIFY(bueno.fd >= 0);
        QVERIFY(bueno.Enviar(llamada::Pedido("abc")));
        QTRY_VERIFY_WITH_TIMEOUT((bueno.Recibir(), bueno.cerrado), 2000);
        QCOMPARE(bueno.leido, llamada::Respuesta);
        QCOMPARE(tokens, QList<QByteArray>{"abc"});
        // Those that said nothing are either waiting still or let go,
        // never answered.
        for (const auto& m : malos) {
            m->Recibir();
            QCOMPARE(m->leido, QByteArray());
        }
    }

    // Several starts knocking at once are each answered, with their own
    // tokens, and a line split across writes is read whole.
    void llamadasALaVez()
    {
        InstanciaUnica instancia;
        QCOMPARE(instancia.Arrancar(), InstanciaUnica::Arranque::Primera);
        QList<QByteArray> tokens;
        instancia.AlLlamar([&](const QByteArray& t) { tokens.append(t); });
        Cliente a(instancia.RutaEnchufe()), b(instancia.RutaEnchufe()), c(instancia.RutaEnchufe());
        QVERIFY(a.Enviar("traer tok"));
        QVERIFY(b.Enviar(llamada::Pedido({})));
        QVERIFY(c.Enviar(llamada::Pedido("c")));
        QTRY_VERIFY_WITH_TIMEOUT((b.Recibir(), b.cerrado), 2000);
        QVERIFY(a.Enviar("en=a\n"));
        for (Cliente* x : {&a, &b, &c}) {
            QTRY_VERIFY_WITH_TIMEOUT((x->Recibir(), x->cerrado), 2000);
            QCOMPARE(x->leido, llamada::Respuesta);
        }
        std::sort(tokens.begin(), tokens.end());
        QCOMPARE(tokens, (QList<QByteArray>{"", "a", "c"}));
    }
};

QTEST_GUILESS_MAIN(TstOrdenes)
#include "tst_ordenes.moc"
