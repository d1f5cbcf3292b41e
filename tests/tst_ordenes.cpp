// The program's command line, run as a process: the options answer without
// a display and beside a running game, and a start without a display says
// so in one line.
#include "platform/instancia.h"

#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Salida {
    int codigo = -1;
    QString out;
    QString err;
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
            QVERIFY(instancia.Servidor());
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
        QLocalServer* servidor = instancia.Servidor();
        QVERIFY(servidor);
        QCOMPARE(QFileInfo(QFile::decodeName(QByteArray::fromStdString(instancia.RutaCerrojo()))).permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        const QFileInfo enchufe(servidor->fullServerName());
        QCOMPARE(enchufe.absolutePath(), QDir(enEjecucion.path()).absolutePath());
        QCOMPARE(enchufe.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }
};

QTEST_GUILESS_MAIN(TstOrdenes)
#include "tst_ordenes.moc"
