// The real game as a native Wayland client: weston, with its X11 back end,
// runs inside the test's own Xvfb; xdotool's input on the Xvfb reaches the
// game through the compositor, and screenshots of the Xvfb show what weston
// shows. Nothing here can ask the compositor where a window is, so every
// check reads the screen.
#include "e2e/muestreo.h"
#include "e2e/pantalla.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Enchufe = QStringLiteral("tolvin-prueba");
// Below the row of controls, but for the corner where the pointer rests.
const QRect Abajo(0, 40, 1016, 720);

// The smallest rectangle holding every pixel that differs between a and b.
QRect Cambio(const QImage& a, const QImage& b)
{
    int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!Cerca(a.pixel(x, y), b.pixel(x, y), 16)) {
                x0 = qMin(x0, x);
                y0 = qMin(y0, y);
                x1 = qMax(x1, x);
                y1 = qMax(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

// The about window's white card: the bounding box of the white pixels, but
// for the corner where the pointer rests.
QRect ZonaBlanca(const QImage& im)
{
    int x0 = im.width(), y0 = im.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < Abajo.bottom(); ++y)
        for (int x = 0; x < Abajo.right(); ++x)
            if (Cerca(im.pixel(x, y), qRgb(255, 255, 255), 2)) {
                x0 = qMin(x0, x);
                y0 = qMin(y0, y);
                x1 = qMax(x1, x);
                y1 = qMax(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

} // namespace

class TstWayland : public QObject {
    Q_OBJECT

    ServidorX x;
    QTemporaryDir configuracion;
    std::unique_ptr<QProcess> compositor;
    bool mutter = false;
    std::unique_ptr<QProcess> juego;

    // Weston draws the pointer into its output, in the shape the window
    // under it asks for: out of the way, into the bottom right corner,
    // which the checks leave out.
    void Apartar() const
    {
        x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("mousemove"), QStringLiteral("1023"),
                    QStringLiteral("767")});
    }

    void Arrancar()
    {
        juego = x.ArrancarJuego();
        Apartar();
        // Weston's own desktop is grey: the game is up when its black
        // covers it.
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const QImage im = x.Captura();
                         return NoNegros(im, Abajo) == 0 && NoNegros(im, FlechaArriba) > 0;
                     },
                     20000),
                 "the game did not show under weston");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(x.Arrancar(), "Xvfb did not start");
        QVERIFY(configuracion.isValid());
        // No panel: the game has the whole output, as on a desktop whose
        // panel hides under a maximised window.
        QFile ini(configuracion.filePath(QStringLiteral("weston.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n");
        ini.close();
        const QString enEjecucion = x.Entorno().value(QStringLiteral("XDG_RUNTIME_DIR"));
        // GNOME's compositor runs the same way when asked for by hand
        // (TOLVIN_COMPOSITOR=mutter); weston is the one the suite uses.
        mutter = qEnvironmentVariable("TOLVIN_COMPOSITOR") == QLatin1String("mutter");
        compositor = std::make_unique<QProcess>();
        QProcessEnvironment env = x.Entorno();
        env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
                   QStringLiteral("%1x%2").arg(ServidorX::Ancho).arg(ServidorX::Alto));
        compositor->setProcessEnvironment(env);
        compositor->setProcessChannelMode(QProcess::MergedChannels);
        if (mutter)
            compositor->start(QStringLiteral("dbus-run-session"),
                              {QStringLiteral("--"), QStringLiteral("mutter"), QStringLiteral("--nested"),
                               QStringLiteral("--wayland"), QStringLiteral("--no-x11"),
                               QStringLiteral("--wayland-display=") + Enchufe});
        else
            compositor->start(QStringLiteral("weston"),
                              {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"),
                               QStringLiteral("--width=%1").arg(ServidorX::Ancho),
                               QStringLiteral("--height=%1").arg(ServidorX::Alto),
                               QStringLiteral("--socket=") + Enchufe, QStringLiteral("--config=") + ini.fileName(),
                               QStringLiteral("--idle-time=0")});
        if (!compositor->waitForStarted(10000))
            QSKIP("the compositor is not installed (tools/dependencias.sh --pruebas)");
        const bool listo = QTest::qWaitFor(
            [&] {
                // Listening, and (weston) its grey desktop drawn on the Xvfb.
                return compositor->state() != QProcess::Running ||
                       (QFile::exists(enEjecucion + QLatin1Char('/') + Enchufe) &&
                        (mutter || NoNegros(x.Captura(), QRect(0, 0, 1024, 768)) > 500000));
            },
            20000);
        QVERIFY2(listo && compositor->state() == QProcess::Running, compositor->readAll().constData());
        if (!mutter)
            QVERIFY(x.EntrarPuntero());
        x.plataforma = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland")},
                        {QStringLiteral("WAYLAND_DISPLAY"), Enchufe}};
    }

    void cleanupTestCase()
    {
        if (compositor) {
            compositor->terminate();
            compositor->waitForFinished(5000);
        }
    }

    void cleanup()
    {
        if (juego && juego->state() != QProcess::NotRunning) {
            juego->kill();
            juego->waitForFinished();
            // The compositor shows the ended game's last frame until it has
            // seen the client go: the next game is looked for only once its
            // grey desktop is back, or a click meant for it lands on nothing.
            QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), Abajo) > 0; }, 10000));
        }
        juego.reset();
    }

    // Borderless and maximised: black everywhere below the controls, none of
    // weston's background showing.
    void laVentanaCubreLaPantalla()
    {
        Arrancar();
        const QImage im = x.Captura();
        QCOMPARE(NoNegros(im, Abajo), 0);
        QCOMPARE(NoNegros(im, QRect(Cerrar.right() + 1, 0, 1024 - Cerrar.right() - 1, 30)), 0);
        QVERIFY(Cerca(im.pixel(Cerrar.left() + 3, Cerrar.center().y()), qRgb(142, 142, 255), 40));
        QVERIFY(NoNegros(im, Jugar) > 20);
    }

    // The about window stays above the game when the board is clicked (it
    // once fell behind and left the game blocked), Escape closes it, and
    // the game plays on.
    void acercaDeQuedaEncima()
    {
        Arrancar();
        x.Clic(Acercade.center());
        Apartar();
        QRect tarjeta;
        QVERIFY(QTest::qWaitFor(
            [&] {
                tarjeta = ZonaBlanca(x.Captura());
                return tarjeta.size() == QSize(350, 210);
            },
            10000));
        qInfo("the compositor placed the about window at %d,%d", tarjeta.x(), tarjeta.y());
        QVERIFY(QRect(0, 0, 1024, 768).contains(tarjeta));
        // A click on the board, away from the card.
        const QPoint tablero = tarjeta.top() > 400 ? QPoint(512, 200) : QPoint(512, 700);
        x.Clic(tablero);
        x.Clic(tablero + QPoint(40, 0));
        Apartar();
        // weston draws its pointer in the new place a moment after the move.
        QVERIFY(QTest::qWaitFor([&] { return ZonaBlanca(x.Captura()) == tarjeta; }, 5000));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(ZonaBlanca(x.Captura()), tarjeta);
        x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(QTest::qWaitFor([&] { return ZonaBlanca(x.Captura()).isNull(); }, 10000));
        x.Clic(Jugar.center());
        Tablero t(x, 16);
        QVERIFY(t.Repartido());
    }

    // Four cards to a record: the hall of fame opens above the game and
    // wholly on screen, takes the name, and the close icon stores it.
    void partidaDeCuatroCartasHastaElRecord()
    {
        Arrancar();
        const bool jugada = GanarPartida(x, 4, FlechaAbajo.center(), Jugar.center());
        if (!jugada)
            x.Captura().save(QDir::temp().filePath(QStringLiteral("tst_wayland-cartas.png")));
        QVERIFY2(jugada, "a card did not turn on the screen");
        // The game is over when Play goes and Stop shows.
        QVERIFY(QTest::qWaitFor(
            [&] { return NoNegros(x.Captura(), Jugar) == 0 && NoNegros(x.Captura(), Detener) > 20; }, 10000));
        const QString jugador = QStringLiteral("Onda");
        x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("type"), QStringLiteral("--delay"),
                    QStringLiteral("80"), jugador});
        x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Return")});
        Apartar();
        QTest::qWait(500);
        const QImage conSalon = x.Captura();
        x.Ejecutar({QStringLiteral("xdotool"), QStringLiteral("key"), QStringLiteral("Escape")});
        QImage sinSalon;
        QVERIFY(QTest::qWaitFor(
            [&] {
                sinSalon = x.Captura();
                return !Cambio(conSalon, sinSalon).isNull();
            },
            10000));
        QTest::qWait(300);
        sinSalon = x.Captura();
        const QRect salon = Cambio(conSalon, sinSalon);
        qInfo("the compositor placed the hall of fame at %d,%d, %dx%d", salon.x(), salon.y(), salon.width(),
              salon.height());
        QVERIFY2(qAbs(salon.width() - 231) <= 2 && qAbs(salon.height() - 218) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(salon.width()).arg(salon.height())));
        QVERIFY(QRect(0, 0, 1024, 768).contains(salon));

        x.Clic(Cerrar.center());
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        QFile archivo(x.ArchivoRecords());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray primera = archivo.readLine();
        QVERIFY2(primera.startsWith("4,\"Onda\",\""), primera.constData());
    }

    // A second start ends at once with status 0, and the game plays on: with
    // a token or none, weston grants no activation, and nothing else shows.
    void unaSegundaInstanciaTerminaEnSeguida_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("sin token") << QString();
        QTest::newRow("con token") << QStringLiteral("token-de-prueba");
    }
    void unaSegundaInstanciaTerminaEnSeguida()
    {
        QFETCH(QString, token);
        Arrancar();
        const QImage antes = x.Captura();
        auto segunda = std::make_unique<QProcess>();
        QProcessEnvironment env = x.Entorno();
        if (!token.isEmpty())
            env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        segunda->setProcessEnvironment(env);
        segunda->start(QStringLiteral(TOLVIN_BINARIO), {});
        QVERIFY(segunda->waitForFinished(10000));
        QCOMPARE(segunda->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda->exitCode(), 0);
        QCOMPARE(segunda->readAllStandardError(), QByteArray());
        QCOMPARE(juego->state(), QProcess::Running);
        QCOMPARE(Diferencia(x.Captura(), antes), 0.0);
        // The running game still takes the player's clicks.
        x.Clic(Jugar.center());
        Tablero t(x, 16);
        QVERIFY(t.Repartido());
    }

    // Space held: the compositor gets X's repeats and drops them, and the
    // game repeats the key itself. The frames stay yellow until the key is
    // let go, and then go white.
    void espacioSostenidoSinDestellos()
    {
        Muestreo m(x.pantalla);
        QVERIFY(m.Conectado());
        QVERIFY(m.RepeticionDeTeclas(true));
        Arrancar();
        x.Clic(Jugar.center());
        Apartar();
        Tablero t(x, 16);
        QVERIFY(t.Repartido());
        const QString fallo = SostenerEspacio(t, m, 2500).Fallo();
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    }

    // The close icon ends the game, which saves the hall of fame.
    void elIconoDeCerrarGuarda()
    {
        QFile::remove(x.ArchivoRecords());
        Arrancar();
        x.Clic(Cerrar.center());
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        QVERIFY(QFileInfo(x.ArchivoRecords()).size() > 0);
        // The lock went with it: the game starts again.
        Arrancar();
        QCOMPARE(juego->state(), QProcess::Running);
    }
};

QTEST_GUILESS_MAIN(TstWayland)
#include "tst_wayland.moc"
