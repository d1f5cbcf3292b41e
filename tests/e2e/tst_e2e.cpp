// The real game under Xvfb, played by mouse and keyboard from start to close, under each window manager.
#include "e2e/muestreo.h"
#include "e2e/pantalla.h"
#include "e2e/servidorx.h"
#include "e2e/tablero.h"
#include "game/reparto.h"
#include "apoyo/imagenes.h"
#include "platform/controles.h"

#include <QPainter>
#include <QStandardPaths>
#include <QDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// A label as the game draws it, on black: what a text should look like on
// screen. The game's fonts are pixel-sized, so this process draws the same.
QImage Rotulo(const QString& texto, QSize tamano, Qt::Alignment alineacion, uint32_t color,
              float puntos = 9.75f)
{
    QImage im(tamano, QImage::Format_RGB32);
    im.fill(Qt::black);
    QPainter p(&im);
    p.setFont(FuenteEtiqueta(puntos));
    p.setPen(ColorDesdeBGR(color, {}));
    p.drawText(QRect(QPoint(), tamano), static_cast<int>(alineacion | Qt::AlignTop | Qt::TextSingleLine), texto);
    return im;
}

// The text among the candidates that the screen shows: the first must match
// clearly better than every other.
bool Muestra(const QImage& pantalla, const QStringList& candidatos, Qt::Alignment alineacion, uint32_t color,
             float puntos = 9.75f)
{
    const double propio = Diferencia(pantalla, Rotulo(candidatos[0], pantalla.size(), alineacion, color, puntos));
    for (qsizetype k = 1; k < candidatos.size(); ++k) {
        const double otro = Diferencia(pantalla, Rotulo(candidatos[k], pantalla.size(), alineacion, color, puntos));
        if (otro <= propio + 0.5) {
            qWarning() << candidatos[0] << propio << "is no better than" << candidatos[k] << otro;
            return false;
        }
    }
    return propio < 4;
}

// The clock text with one digit changed, each in turn.
QStringList Vecinos(const QString& reloj)
{
    QStringList v{reloj};
    for (qsizetype i = 0; i < reloj.size(); ++i)
        if (reloj[i].isDigit()) {
            QString otro = reloj;
            otro[i] = QChar(u'0' + (reloj[i].digitValue() + 1) % 10);
            v << otro;
        }
    return v;
}

QRect EnVentana(const QRect& ventana, RectTwips r)
{
    return APixeles(r).translated(ventana.topLeft());
}

// The about window: 350 x 210, centred on the 1024 x 768 screen, with the
// version label's box at its top right.
const QRect Tarjeta((1024 - 350) / 2, (768 - 210) / 2, 350, 210);
const QRect CajaVersion = QRect(264, 8, 73, 17).translated(Tarjeta.topLeft());

int Blancos(const QImage& im, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Cerca(im.pixel(x, y), qRgb(255, 255, 255), 4))
                ++n;
    return n;
}

// The card as the window should show it: the picture on white.
QImage TarjetaEsperada()
{
    QImage t(350, 210, QImage::Format_RGB32);
    t.fill(Qt::white);
    QPainter(&t).drawImage(0, 0, LeerDibujo(QStringLiteral(":/acercade.png")));
    return t;
}


constexpr int Cierres[] = {SIGTERM, SIGHUP, SIGINT};

// Plays four cards on a freshly started game until the hall of fame opens
// for the record; returns its X id, or an empty text.
QString GanarCuatroCartas(const ServidorX& x)
{
    if (!GanarPartida(x, 4, FlechaAbajo.center(), Jugar.center()))
        return {};
    return x.EsperarVentana(QStringLiteral("Salón de la fama"));
}

// A hall of fame of 32767 entries: counts no game has, and the four-card
// entry, still empty, deep in it at index 20000. The last entry is named
// "Fin".
QByteArray TablaEnorme()
{
    QByteArray archivo;
    for (int i = 0; i < 32767; ++i) {
        if (i == 20000)
            archivo += "4,\"< Vac\xEDo >\",\"< Vac\xEDo >\"\r\n";
        else
            archivo += "7,\"" + (i == 32766 ? QByteArray("Fin") : "N" + QByteArray::number(i)) +
                       "\",\"00h 00m 01s 00\"\r\n";
    }
    return archivo;
}
} // namespace

class TstE2E : public QObject {
    Q_OBJECT

    ServidorX x;
    std::unique_ptr<QProcess> juego;

    void Arrancar()
    {
        juego = x.ArrancarJuego();
        QVERIFY(!x.EsperarVentana().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), FlechaArriba) > 0; }, 10000));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY2(x.Arrancar(), "Xvfb did not start"); }

    void cleanup()
    {
        if (juego && juego->state() != QProcess::NotRunning) {
            juego->kill();
            juego->waitForFinished();
        }
        juego.reset();
    }

    void laVentanaCubreLaPantalla()
    {
        juego = x.ArrancarJuego();
        const QString id = x.EsperarVentana();
        QVERIFY(!id.isEmpty());
        const QString info = QString::fromLatin1(x.Ejecutar({"xwininfo", "-id", id}));
        QVERIFY2(info.contains(QRegularExpression("Absolute upper-left X:\\s+0\\n")), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Absolute upper-left Y:\\s+0\\n")));
        QVERIFY(info.contains(QRegularExpression("Width: 1024\\n")));
        QVERIFY(info.contains(QRegularExpression("Height: 768\\n")));
        QVERIFY(info.contains("Map State: IsViewable"));
        // Motif hints: decorations flag set, no decorations at all.
        const QString motif = QString::fromLatin1(x.Ejecutar({"xprop", "-id", id, "_MOTIF_WM_HINTS"}));
        QVERIFY2(QRegularExpression("= 0x[0-9a-f]*[2367abef], 0x[0-9a-f]+, 0x0,").match(motif).hasMatch(),
                 qPrintable(motif));
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), FlechaArriba) > 0; }, 10000));

        const QImage im = x.Captura();
        QCOMPARE(im.size(), QSize(1024, 768));
        // Black everywhere below the row of controls, and between its parts.
        QCOMPARE(NoNegros(im, QRect(0, 40, 1024, 728)), 0);
        QCOMPARE(NoNegros(im, QRect(Jugar.right() + 1, 0, Marcador.left() - Jugar.right() - 1, 30)), 0);
        QCOMPARE(NoNegros(im, QRect(Acercade.right() + 1, 0, Cerrar.left() - Acercade.right() - 1, 30)), 0);
        QCOMPARE(NoNegros(im, QRect(Cerrar.right() + 1, 0, 1024 - Cerrar.right() - 1, 30)), 0);
        QVERIFY(NoNegros(im, Jugar) > 20);
        QCOMPARE(NoNegros(im, Detener), 0);
        // The close icon is a light blue square with a see-through X.
        QVERIFY(NoNegros(im, Cerrar) > 100);
        QVERIFY(Cerca(im.pixel(Cerrar.left() + 3, Cerrar.center().y()), qRgb(142, 142, 255), 40));
        QCOMPARE(NoNegros(im, QRect(Cerrar.center(), QSize(1, 1))), 0);
        QVERIFY(NoNegros(im, Acercade) > 20);
        // The strip starts with the count arrows at its left edge.
        QVERIFY(NoNegros(im, FlechaArriba) > 10);
        QVERIFY(NoNegros(im, FlechaAbajo) > 10);
        QVERIFY(NoNegros(im, Reloj) > 20);
    }

    void unaSegundaInstanciaTerminaEnSeguida()
    {
        Arrancar();
        auto segunda = x.ArrancarJuego();
        QVERIFY(segunda->waitForFinished(10000));
        QCOMPARE(segunda->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda->exitCode(), 0);
        QCOMPARE(juego->state(), QProcess::Running);
        const QByteArray ventanas =
            x.Ejecutar({"xdotool", "search", "--onlyvisible", "--name", "^Tolvin$"}).trimmed();
        QCOMPARE(ventanas.count('\n'), 0);
        QVERIFY(NoNegros(x.Captura(), FlechaArriba) > 0);
    }

    // The lock of a game that died is not left behind.
    void unaPartidaCaidaNoBloqueaLaSiguiente()
    {
        Arrancar();
        juego->kill();
        QVERIFY(juego->waitForFinished(10000));
        // A second instance would have ended without showing a window.
        Arrancar();
        QCOMPARE(juego->state(), QProcess::Running);
    }

    void elIconoDeCerrarTerminaElPrograma()
    {
        Arrancar();
        x.Clic(Cerrar.center());
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        // The lock went with it: the game starts again.
        Arrancar();
        QCOMPARE(juego->state(), QProcess::Running);
    }

    // A window manager for the tests that need one; it ends with the
    // returned process. Skips the test when openbox is not installed.
    std::unique_ptr<QProcess, void (*)(QProcess*)> ArrancarGestor()
    {
        std::unique_ptr<QProcess, void (*)(QProcess*)> gestor(nullptr, [](QProcess* p) {
            p->terminate();
            p->waitForFinished(5000);
            delete p;
        });
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            qWarning("openbox is missing: tools/dependencias.sh --pruebas installs it");
            return gestor;
        }
        gestor.reset(new QProcess);
        gestor->setProcessEnvironment(x.Entorno());
        gestor->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!QTest::qWaitFor(
                [&] { return x.Ejecutar({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); },
                10000))
            gestor.reset();
        return gestor;
    }

    QStringList Visibles(const QString& nombre) const
    {
        return QString::fromLatin1(x.Ejecutar({"xdotool", "search", "--onlyvisible", "--name", nombre}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The about icon opens the card, centred and on top; the game takes no
    // click while it is up; a click on the card closes it.
    void elIconoAcercaDeMuestraLaVersion()
    {
        Arrancar();
        const QString principal = x.EsperarVentana();
        x.Clic(Acercade.center());
        QVERIFY(QTest::qWaitFor([&] { return Blancos(x.Captura(), Tarjeta) > 350 * 210 / 2; }, 10000));
        QString acercade;
        for (const QString& id : Visibles(QStringLiteral("^tolvin$")))
            if (id != principal)
                acercade = id;
        QVERIFY(!acercade.isEmpty());
        const QString info = QString::fromLatin1(x.Ejecutar({"xwininfo", "-id", acercade}));
        QVERIFY2(info.contains(QRegularExpression("Absolute upper-left X:\\s+337\\n")), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression("Absolute upper-left Y:\\s+279\\n")));
        QVERIFY(info.contains(QRegularExpression("Width: 350\\n")));
        QVERIFY(info.contains(QRegularExpression("Height: 210\\n")));

        const QImage im = x.Captura();
        // The picture unscaled on white, the version in dark grey at the
        // top right of it; the game black around it.
        QRegion resto(Tarjeta);
        resto -= CajaVersion;
        const QImage esperada = TarjetaEsperada();
        for (const QRect& r : resto)
            QVERIFY(Diferencia(im.copy(r), esperada.copy(r.translated(-Tarjeta.topLeft()))) < 1);
        int derecha = -1, oscuros = 0;
        for (int y = CajaVersion.top(); y <= CajaVersion.bottom(); ++y)
            for (int x = CajaVersion.left(); x <= CajaVersion.right(); ++x)
                if (qGray(im.pixel(x, y)) < 160) {
                    ++oscuros;
                    derecha = std::max(derecha, x);
                }
        QVERIFY(oscuros > 15);
        QVERIFY(derecha >= CajaVersion.right() - 3);
        QCOMPARE(NoNegros(im, QRect(0, 40, 1024, Tarjeta.top() - 40)), 0);

        // Play, the arrows and the label itself do nothing.
        x.Clic(Jugar.center());
        x.Clic(FlechaArriba.center());
        x.Clic(CajaVersion.center());
        for (int i = 0; i < 3; ++i) {
            const QImage ahora = x.Captura();
            QCOMPARE(NoNegros(ahora, Detener), 0);
            QCOMPARE(NoNegros(ahora, QRect(0, 40, 1024, Tarjeta.top() - 40)), 0);
            QVERIFY(Blancos(ahora, Tarjeta) > 350 * 210 / 2);
        }

        x.Clic(Tarjeta.center());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), QRect(0, 40, 1024, 728)) == 0; }, 10000));
        QCOMPARE(Visibles(QStringLiteral("^tolvin$")), QStringList{principal});
        // The game answers again, with the count it had.
        x.Clic(Jugar.center());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), Detener) > 20; }, 10000));
        QCOMPARE(juego->state(), QProcess::Running);
    }

    // A player who minimized the game and starts it again gets the game
    // back, restored and on top, and no second one. One window manager per
    // run: the about card's check under it is here too.
    void unaSegundaInstanciaDevuelveLaVentanaMinimizada()
    {
        // Only a window manager minimizes and restores windows.
        const auto gestor = ArrancarGestor();
        QVERIFY(gestor);

        Arrancar();
        const QString id = x.EsperarVentana();

        // With a window manager at hand, its close key (Alt+F4) does not
        // close the about card either, nor does Enter; a click or Escape do.
        for (const char* cierre : {"clic", "Escape"}) {
            x.Clic(Acercade.center());
            QVERIFY(QTest::qWaitFor([&] { return Visibles(QStringLiteral("^tolvin$")).size() == 2; }, 10000));
            QVERIFY(QTest::qWaitFor([&] { return Blancos(x.Captura(), Tarjeta) > 350 * 210 / 2; }, 10000));
            for (const char* tecla : {"alt+F4", "Return"})
                x.Ejecutar({"xdotool", "key", tecla});
            for (int i = 0; i < 3; ++i)
                QCOMPARE(Visibles(QStringLiteral("^tolvin$")).size(), 2);
            if (QByteArray(cierre) == "clic")
                x.Clic(Tarjeta.center());
            else
                x.Ejecutar({"xdotool", "key", cierre});
            QVERIFY(QTest::qWaitFor([&] { return Visibles(QStringLiteral("^tolvin$")) == QStringList{id}; }, 10000));
        }

        const QString hex = QStringLiteral("0x") + QString::number(id.toULong(), 16);
        auto estado = [&] { return QString::fromLatin1(x.Ejecutar({"xwininfo", "-id", id})); };
        x.Ejecutar({"xdotool", "windowminimize", id});
        QVERIFY(QTest::qWaitFor([&] { return estado().contains("Map State: IsUnMapped"); }, 10000));

        auto segunda = x.ArrancarJuego();
        QVERIFY(segunda->waitForFinished(10000));
        QCOMPARE(segunda->exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda->exitCode(), 0);
        QVERIFY(QTest::qWaitFor([&] { return estado().contains("Map State: IsViewable"); }, 10000));
        // On top of the stack and the active window.
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QByteArray pila = x.Ejecutar({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).trimmed();
                const QByteArray activa = x.Ejecutar({"xprop", "-root", "_NET_ACTIVE_WINDOW"}).trimmed();
                return pila.endsWith(hex.toLatin1()) && activa.endsWith(hex.toLatin1());
            },
            10000));
        QVERIFY(estado().contains(QRegularExpression("Width: 1024\\n")));
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(x.Captura(), FlechaArriba) > 0; }, 10000));
        QCOMPARE(Visibles(QStringLiteral("^Tolvin$")), QStringList{id});
        QCOMPARE(juego->state(), QProcess::Running);
    }

    // A whole game of four cards, found from what the screen shows.
    void partidaDeCuatroCartas()
    {
        Arrancar();
        const QImage relojACero = x.Captura().copy(Reloj);
        for (int i = 0; i < 6; ++i) // 16 down to 4
            x.Clic(FlechaAbajo.center());
        x.Clic(Jugar.center());

        Tablero t(x, 4);
        QVERIFY(t.Repartido());
        const QList<QRect>& marcos = t.marcos;
        for (const QRect& r : t.caras)
            QVERIFY(Iguales(x.Captura().copy(r), t.dorso));
        auto voltear = [&](int k) { return t.Voltear(k); };
        auto esperarDorso = [&](int k) { return t.EsperarDorso(k); };

        const QImage c0 = voltear(0);
        const QImage c1 = voltear(1);
        QVERIFY(!c0.isNull() && !c1.isNull());
        QVERIFY(Diferencia(x.Captura().copy(Reloj), relojACero) > 0);
        if (Iguales(c0, c1)) {
            voltear(2);
            voltear(3);
        } else {
            // A failed pair goes face down by itself after two ticks.
            QVERIFY(esperarDorso(0));
            QVERIFY(esperarDorso(1));
            const QImage c2 = voltear(2);
            voltear(Iguales(c2, c0) ? 0 : 1);
            voltear(Iguales(c2, c0) ? 1 : 0);
            voltear(3);
        }

        QVERIFY(QTest::qWaitFor(
            [&] { return NoNegros(x.Captura(), Jugar) == 0 && NoNegros(x.Captura(), Detener) > 20; }, 10000));
        const QImage fin = x.Captura();
        for (const QRect& m : marcos)
            QVERIFY(Cerca(fin.pixel(m.left() + 1, m.center().y()), qRgb(255, 128, 128)));
        // The clock keeps the final time.
        const QImage reloj = fin.copy(Reloj);
        QVERIFY(Diferencia(reloj, relojACero) > 0);
        for (int i = 0; i < 3; ++i)
            QVERIFY(Iguales(x.Captura().copy(Reloj), reloj));
        QCOMPARE(Diferencia(x.Captura().copy(Reloj), reloj), 0.0);

        // The first time for four cards is a record: the hall of fame opens
        // on its row with the name box ready.
        const QString id = x.EsperarVentana(QStringLiteral("Salón de la fama"));
        QVERIFY(!id.isEmpty());
        const QRect salon = x.Geometria(id);
        QCOMPARE(salon.size(), QSize(231, 218));
        QVERIFY(qAbs(salon.center().x() - 512) <= 1 && qAbs(salon.center().y() - 384) <= 1);
        const QRect nombre = EnVentana(salon, {480, 320, 1575, 255});
        const QRect tiempo = EnVentana(salon, {1920, 320, 1335, 255});
        const QString jugador = QStringLiteral("José, el rápido");
        x.Ejecutar({"xdotool", "type", "--delay", "60", jugador});
        x.Ejecutar({"xdotool", "key", "Return"});
        // After Enter the row shows the name and the time in white.
        QVERIFY(QTest::qWaitFor(
            [&] { return Muestra(x.Captura().copy(nombre), {jugador, "Anónimo", "< Vacío >"}, Qt::AlignHCenter,
                                 Blanco, 8.25f); },
            10000));
        const QImage guardado = x.Captura();

        x.Clic(EnVentana(salon, {3200, 20, 255, 255}).center());
        QVERIFY(QTest::qWaitFor([&] { return x.EsperarVentana(QStringLiteral("Salón de la fama"), 0).isEmpty(); }));
        const QImage pantalla = x.Captura();
        x.Clic(Cerrar.center());
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitCode(), 0);

        // The file holds the name in Windows-1252 and the time the screen
        // showed, on the four-card line.
        QFile archivo(x.ArchivoRecords());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray primera = archivo.readLine();
        const auto linea =
            QRegularExpression(QStringLiteral("^4,\"Jos\xE9, el r\xE1pido\",\"(\\d\\dh \\d\\dm \\d\\ds \\d\\d)\"\r\n$"))
                .match(QString::fromLatin1(primera));
        QVERIFY2(linea.hasMatch(), primera.constData());
        const QString final = linea.captured(1);
        QVERIFY2(Muestra(pantalla.copy(Reloj), Vecinos(final), Qt::AlignLeft, AzulClaro), qPrintable(final));
        QVERIFY(Muestra(guardado.copy(tiempo), Vecinos(final), Qt::AlignRight, Blanco, 8.25f));
        QVERIFY(archivo.readAll().startsWith("6,\"< Vac\xEDo >\",\"< Vac\xEDo >\"\r\n"));

        // Started again, a click on the clock shows the row, light blue.
        Arrancar();
        x.Clic(Reloj.center());
        const QString otra = x.EsperarVentana(QStringLiteral("Salón de la fama"));
        QVERIFY(!otra.isEmpty());
        const QRect hojear = x.Geometria(otra);
        QCOMPARE(hojear.size(), QSize(231, 218));
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QImage im = x.Captura();
                return Muestra(im.copy(EnVentana(hojear, {480, 320, 1575, 255})), {jugador, "< Vacío >"},
                               Qt::AlignHCenter, AzulClaro, 8.25f) &&
                       Muestra(im.copy(EnVentana(hojear, {1920, 320, 1335, 255})), Vecinos(final), Qt::AlignRight,
                               AzulClaro, 8.25f);
            },
            10000));
    }

    // The whole game with keys alone (xdotool key, never the pointer): the
    // count, a game of four cards, a record typed and stored, Stop, the hall
    // of fame browsed and closed, and the close icon; the focus ring follows
    // the keys on the screen.
    void partidaConElTecladoSolo()
    {
        // A fresh hall of fame, so that any time is a record.
        QFile::remove(x.ArchivoRecords());
        Arrancar();
        const auto tecla = [&](const char* k) { x.Ejecutar({"xdotool", "key", "--delay", "40", k}); };
        const QRgb verde = qRgb(0, 224, 0);
        const auto verdes = [&](const QImage& im, const QRect& r) {
            int n = 0;
            const QRect dentro = r.intersected(im.rect());
            for (int y = dentro.top(); y <= dentro.bottom(); ++y)
                for (int xx = dentro.left(); xx <= dentro.right(); ++xx)
                    if (Cerca(im.pixel(xx, y), verde, 8))
                        ++n;
            return n;
        };
        const auto anillo = [](const QRect& r) { return r.adjusted(-3, -3, 3, 3); };
        // Before any key the screen is as the mouse player knows it.
        QCOMPARE(verdes(x.Captura(), x.Captura().rect()), 0);

        tecla("Tab");
        tecla("Tab");
        // The ring round "Menos cartas", and nowhere else.
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(FlechaAbajo)) > 2 * 3 * 16; }, 10000));
        QCOMPARE(verdes(x.Captura(), Jugar.adjusted(-4, -4, 4, 4)), 0);
        for (int i = 0; i < 6; ++i) // 16 down to 4
            tecla("Return");
        tecla("shift+Tab");
        tecla("shift+Tab");
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(Jugar)) > 2 * 3 * 16; }, 10000));
        tecla("Return");

        Tablero t(x, 4);
        QVERIFY(t.Repartido());
        // On card 1, round its frame: the frame's own colour stays in sight.
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(t.marcos[0])) > 4 * 3 * 100; }, 10000));
        QCOMPARE(verdes(x.Captura(), t.marcos[0].adjusted(1, 1, -1, -1)), 0);

        const QStringList camino[] = {{"Home"}, {"Home", "Right"}, {"Home", "Down"}, {"End"}};
        const auto voltear = [&](int k) {
            for (const QString& paso : camino[k])
                tecla(qPrintable(paso));
            tecla("Return");
            QImage cara;
            const bool vuelta = QTest::qWaitFor(
                [&] {
                    cara = x.Captura().copy(t.caras[k]);
                    return !Iguales(cara, t.dorso);
                },
                10000);
            return vuelta ? cara : QImage();
        };
        const QImage c0 = voltear(0);
        const QImage c1 = voltear(1);
        QVERIFY(!c0.isNull() && !c1.isNull());
        if (Iguales(c0, c1)) {
            voltear(2);
            voltear(3);
        } else {
            QVERIFY(t.EsperarDorso(0));
            QVERIFY(t.EsperarDorso(1));
            const QImage c2 = voltear(2);
            voltear(Iguales(c2, c0) ? 0 : 1);
            voltear(Iguales(c2, c0) ? 1 : 0);
            voltear(3);
        }

        // A record: the name box has the keys.
        const QString id = x.EsperarVentana(QStringLiteral("Salón de la fama"));
        QVERIFY(!id.isEmpty());
        const QRect salon = x.Geometria(id);
        const QString jugador = QStringLiteral("Ana");
        x.Ejecutar({"xdotool", "type", "--delay", "60", jugador});
        tecla("Return");
        const QRect nombre = EnVentana(salon, {480, 320, 1575, 255});
        QVERIFY(QTest::qWaitFor(
            [&] { return Muestra(x.Captura().copy(nombre), {jugador, "Anónimo", "< Vacío >"}, Qt::AlignHCenter,
                                 Blanco, 8.25f); },
            10000));
        // The stored row has the keys, and the ring.
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), salon) > 50; }, 10000));
        tecla("Escape");
        QVERIFY(QTest::qWaitFor([&] { return x.EsperarVentana(QStringLiteral("Salón de la fama"), 0).isEmpty(); }));
        // Back on Stop; Enter stops, and Play is there again, ringed.
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(Detener)) > 2 * 3 * 16; }, 10000));
        tecla("Return");
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(Jugar)) > 2 * 3 * 16; }, 10000));
        QVERIFY(NoNegros(x.Captura(), Jugar) > 20);
        QCOMPARE(NoNegros(x.Captura(), Detener), 0);

        // The hall of fame from the clock: browsed a row down, then closed.
        for (int i = 0; i < 4; ++i)
            tecla("Tab");
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(Reloj)) > 2 * 3 * 50; }, 10000));
        tecla("Return");
        const QString hojear = x.EsperarVentana(QStringLiteral("Salón de la fama"));
        QVERIFY(!hojear.isEmpty());
        const QRect sala = x.Geometria(hojear);
        const QRect fila1 = EnVentana(sala, {120, 320, 375, 255});
        const QRect fila2 = EnVentana(sala, {120, 520, 375, 255});
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(fila1)) > 2 * 3 * 16; }, 10000));
        tecla("Down");
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(fila2)) > 2 * 3 * 16; }, 10000));
        x.Captura().save(QDir::temp().filePath(QStringLiteral("tolvin-teclado-salon.png")));
        tecla("Escape");
        QVERIFY(QTest::qWaitFor([&] { return x.EsperarVentana(QStringLiteral("Salón de la fama"), 0).isEmpty(); }));

        // From the clock to the close icon, and out.
        tecla("Tab");
        tecla("Tab");
        QVERIFY(QTest::qWaitFor([&] { return verdes(x.Captura(), anillo(Cerrar)) > 2 * 3 * 16; }, 10000));
        tecla("Return");
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitCode(), 0);
    }

    // A game ended by a signal still writes its hall of fame: a file in a
    // looser form than the game writes comes back rewritten, record kept.
    void unaSenalGuardaElSalon_data()
    {
        QTest::addColumn<int>("senal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void unaSenalGuardaElSalon()
    {
        QFETCH(int, senal);
        QFile archivo(x.ArchivoRecords());
        QVERIFY(QDir().mkpath(QFileInfo(archivo).path()));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write("4,Ana,00h 00m 05s 10\n6,\"< Vac\xEDo >\",\"< Vac\xEDo >\"\n");
        archivo.close();
        Arrancar();
        QCOMPARE(::kill(pid_t(juego->processId()), senal), 0);
        QVERIFY(juego->waitForFinished(10000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(),
                 QByteArray("4,\"Ana\",\"00h 00m 05s 10\"\r\n6,\"< Vac\xEDo >\",\"< Vac\xEDo >\"\r\n"));
    }

    // However the game ends while the name box shows, the record is kept
    // with the name typed so far: by a signal, and when the X server goes
    // away (Qt then ends the program through exit(), and no event comes).
    void elNombreAbiertoSeGuardaAlTerminar_data()
    {
        QTest::addColumn<bool>("matarX");
        QTest::newRow("SIGTERM") << false;
        QTest::newRow("X server dies") << true;
    }
    void elNombreAbiertoSeGuardaAlTerminar()
    {
        QFETCH(bool, matarX);
        // A server of its own: this one is killed.
        ServidorX propio;
        QVERIFY(propio.Arrancar());
        auto partida = propio.ArrancarJuego();
        QVERIFY(!propio.EsperarVentana().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(propio.Captura(), FlechaArriba) > 0; }, 10000));
        const QString salon = GanarCuatroCartas(propio);
        QVERIFY(!salon.isEmpty());
        QVERIFY(propio.EsperarFoco(salon));
        propio.Ejecutar({"xdotool", "type", "--delay", "60", "Eva"});
        QTest::qWait(300); // xdotool has returned; the keys are in the game's queue
        if (matarX)
            propio.Matar();
        else
            QCOMPARE(::kill(pid_t(partida->processId()), SIGTERM), 0);
        QVERIFY(partida->waitForFinished(10000));
        if (!matarX) {
            QCOMPARE(partida->exitStatus(), QProcess::NormalExit);
            QCOMPARE(partida->exitCode(), 0);
        }
        QFile archivo(propio.ArchivoRecords());
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QByteArray primera = archivo.readLine();
        QVERIFY2(QRegularExpression(QStringLiteral("^4,\"Eva\",\"\\d\\dh \\d\\dm \\d\\ds \\d\\d\"\r\n$"))
                     .match(QString::fromLatin1(primera))
                     .hasMatch(),
                 primera.constData());
        QCOMPARE(archivo.readAll().count("\r\n"), 23);
    }

    // Two thousand closing signals in a burst: one save, exit status 0.
    // Under a file size limit the save fails, which shows how many there
    // were (one line each), and SIGXFSZ does not kill the game.
    void unaRafagaDeSenalesGuardaUnaVez()
    {
        QFile archivo(x.ArchivoRecords());
        QVERIFY(QDir().mkpath(QFileInfo(archivo).path()));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // Loose form, 600 bytes: written back in full it takes 1100, past
        // the limit of 800.
        const QByteArray antes = QByteArray("4,a,b\n").repeated(100);
        archivo.write(antes);
        archivo.close();
        juego = std::make_unique<QProcess>();
        juego->setProcessEnvironment(x.Entorno());
        juego->setChildProcessModifier([] {
            const rlimit limite{800, 800};
            setrlimit(RLIMIT_FSIZE, &limite);
        });
        juego->start(QStringLiteral(TOLVIN_BINARIO), {});
        QVERIFY(juego->waitForStarted());
        QVERIFY(!x.EsperarVentana().isEmpty());
        const auto pid = pid_t(juego->processId());
        for (int i = 0; i < 2000; ++i)
            ::kill(pid, Cierres[i % 3]);
        QVERIFY(juego->waitForFinished(20000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        const QString errores = QString::fromLocal8Bit(juego->readAllStandardError());
        QCOMPARE(errores.count(QStringLiteral("no se pudo guardar")), 1);
        QVERIFY2(errores.contains(QStringLiteral("File too large")) ||
                     errores.contains(QStringLiteral("demasiado grande")),
                 qPrintable(errores));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), antes);
        archivo.close();

        // Without the limit the same burst writes the file once, whole.
        Arrancar();
        const auto otro = pid_t(juego->processId());
        for (int i = 0; i < 2000; ++i)
            ::kill(otro, Cierres[i % 3]);
        QVERIFY(juego->waitForFinished(20000));
        QCOMPARE(juego->exitStatus(), QProcess::NormalExit);
        QCOMPARE(juego->exitCode(), 0);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), QByteArray("4,\"a\",\"b\"\r\n").repeated(100));
        QFile::remove(x.ArchivoRecords());
    }

    // A hall of fame of 32767 entries, with and without a window manager:
    // the window stays on the screen, pages through every row with its
    // arrows, closes with its icon, and in record mode shows the name box
    // on the record's row.
    void unSalonEnorme_data()
    {
        QTest::addColumn<bool>("conGestor");
        QTest::newRow("no window manager") << false;
        QTest::newRow("openbox") << true;
    }
    void unSalonEnorme()
    {
        QFETCH(bool, conGestor);
        ServidorX propio;
        QVERIFY(propio.Arrancar());
        std::unique_ptr<QProcess> gestor;
        if (conGestor) {
            if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
                QSKIP("openbox is missing: tools/dependencias.sh --pruebas installs it");
            gestor = std::make_unique<QProcess>();
            gestor->setProcessEnvironment(propio.Entorno());
            gestor->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            QVERIFY(QTest::qWaitFor(
                [&] { return propio.Ejecutar({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); },
                10000));
        }
        QFile archivo(propio.ArchivoRecords());
        QVERIFY(QDir().mkpath(QFileInfo(archivo).path()));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(TablaEnorme());
        archivo.close();

        auto partida = propio.ArrancarJuego();
        QVERIFY(!propio.EsperarVentana().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(propio.Captura(), FlechaArriba) > 0; }, 10000));
        const QRect pantalla(0, 0, ServidorX::Ancho, ServidorX::Alto);

        propio.Clic(Reloj.center());
        const QString id = propio.EsperarVentana(QStringLiteral("Salón de la fama"));
        QVERIFY(!id.isEmpty());
        QRect salon;
        QVERIFY(QTest::qWaitFor([&] { salon = propio.Geometria(id); return salon.height() > 218; }, 10000));
        QVERIFY2(pantalla.contains(salon), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(salon.x()).arg(salon.y())
                                                          .arg(salon.width()).arg(salon.height())));
        const int alto = salon.height() * 15;
        const QRect siguientes = EnVentana(salon, {3240, float(alto - 300), 120, 240});
        const QRect anteriores = EnVentana(salon, {3060, float(alto - 300), 120, 240});
        const QRect cerrar = EnVentana(salon, {3200, 20, 255, 255});
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(propio.Captura(), siguientes) > 10; }, 10000));
        QVERIFY(NoNegros(propio.Captura(), cerrar) > 100);
        QCOMPARE(NoNegros(propio.Captura(), anteriores), 0);

        // Every page in turn up to the last, which ends with "Fin"; the
        // window never moves or grows.
        const int filas = (alto - 120 - 200 - 255 - 300) / 200 + 1;
        const int paginas = (32767 + filas - 1) / filas;
        const QImage primera = propio.Captura().copy(salon);
        propio.Clic(siguientes.center());
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(propio.Captura(), anteriores) > 10; }, 10000));
        QVERIFY(Diferencia(propio.Captura().copy(salon), primera) > 0);
        propio.Ejecutar({"xdotool", "mousemove", QString::number(siguientes.center().x()),
                         QString::number(siguientes.center().y()), "click", "--repeat",
                         QString::number(paginas - 2), "--delay", "40", "1"},
                        120000);
        // On the last page only "Anteriores" is left, back at its usual
        // place.
        QVERIFY(QTest::qWaitFor([&] { return NoNegros(propio.Captura(), anteriores) == 0; }, 20000));
        QVERIFY(NoNegros(propio.Captura(), siguientes) > 10);
        QCOMPARE(propio.Geometria(id), salon);
        const int ultimas = 32767 - (paginas - 1) * filas;
        const QRect fin = EnVentana(salon, {480, float(120 + 200 * ultimas), 1575, 255});
        QVERIFY(Muestra(propio.Captura().copy(fin), {"Fin", QStringLiteral("N%1").arg(32765)}, Qt::AlignHCenter,
                        AzulClaro, 8.25f));
        propio.Clic(cerrar.center());
        QVERIFY(QTest::qWaitFor([&] { return propio.EsperarVentana(QStringLiteral("Salón de la fama"), 0).isEmpty(); }));

        // Record mode: four cards beat the empty entry at index 20000.
        const QString record = GanarCuatroCartas(propio);
        QVERIFY(!record.isEmpty());
        QRect r;
        QVERIFY(QTest::qWaitFor([&] { r = propio.Geometria(record); return r.height() > 218; }, 10000));
        QVERIFY(pantalla.contains(r));
        QVERIFY(propio.EsperarFoco(record));
        propio.Ejecutar({"xdotool", "type", "--delay", "60", "Ada"});
        propio.Ejecutar({"xdotool", "key", "Return"});
        const int fila = 20000 % filas + 1;
        // Enter was a key, so the focus ring stands round the stored row's
        // count and reaches a few pixels into the name's cell: the name is
        // read from the same centre, without the cell's left edge.
        const QRect nombre = EnVentana(r, {540, float(120 + 200 * fila), 1455, 255});
        QVERIFY(QTest::qWaitFor(
            [&] { return Muestra(propio.Captura().copy(nombre), {"Ada", "< Vacío >", "Anónimo"}, Qt::AlignHCenter,
                                 Blanco, 8.25f); },
            10000));
        propio.Clic(EnVentana(r, {3200, 20, 255, 255}).center());
        QVERIFY(QTest::qWaitFor([&] { return propio.EsperarVentana(QStringLiteral("Salón de la fama"), 0).isEmpty(); }));
        propio.Clic(Cerrar.center());
        QVERIFY(partida->waitForFinished(10000));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QList<QByteArray> lineas = archivo.readAll().split('\n');
        QCOMPARE(lineas.size(), 32768);
        QVERIFY2(lineas[20000].startsWith("4,\"Ada\",\""), lineas[20000].constData());
        if (gestor) {
            gestor->terminate();
            gestor->waitForFinished(5000);
        }
    }

    // Manual turn-back with real clicks: a card of the waiting pair is
    // matched before "siguiente", which then turns back only the other one.
    // The faces are learnt from the screen first, two cards a turn.
    // A double click on Play is one press: it deals, and the game is not
    // paused by the second press landing on Pause.
    void dobleClicEnJugar()
    {
        Arrancar();
        x.Ejecutar({"xdotool", "mousemove", QString::number(Jugar.center().x()), QString::number(Jugar.center().y()),
                    "click", "--repeat", "2", "--delay", "80", "1"});
        Tablero t(x, 16);
        QVERIFY(t.Repartido());
        QCOMPARE(NoNegros(x.Captura(), Pausado), 0);
        // Cards turn, so the board is not paused, and the clock runs.
        const QImage reloj = x.Captura().copy(Reloj);
        QVERIFY(!t.Voltear(0).isNull());
        QVERIFY(QTest::qWaitFor([&] { return Diferencia(x.Captura().copy(Reloj), reloj) > 0; }, 10000));
        QCOMPARE(NoNegros(x.Captura(), Pausado), 0);
    }

    void volteoManualConUnaCartaEnEsperaEmparejada()
    {
        Arrancar();
        // Play with Shift held; 16 cards, the count the game starts with.
        x.Ejecutar({"xdotool", "mousemove", QString::number(Jugar.center().x()), QString::number(Jugar.center().y()),
                    "keydown", "shift", "click", "1", "keyup", "shift"});

        const int n = 16;
        Tablero t(x, n);
        QVERIFY(t.Repartido());
        const QList<QRect>& caras = t.caras;
        const QList<QRect>& marcos = t.marcos;
        auto voltear = [&](int k) { return t.Voltear(k); };
        auto esperarDorso = [&](int k) { return t.EsperarDorso(k); };
        auto siguienteVisible = [&](bool visible) {
            return QTest::qWaitFor([&] { return (NoNegros(x.Captura(), Siguiente) > 20) == visible; }, 10000);
        };
        auto marco = [&](const QImage& im, int k) { return im.pixel(marcos[k].left() + 1, marcos[k].center().y()); };

        QList<QImage> cara(n);
        QList<bool> hallada(n, false);
        for (int k = 0; k < n; k += 2) {
            cara[k] = voltear(k);
            cara[k + 1] = voltear(k + 1);
            QVERIFY(!cara[k].isNull() && !cara[k + 1].isNull());
            if (Iguales(cara[k], cara[k + 1])) {
                hallada[k] = hallada[k + 1] = true;
                continue;
            }
            QVERIFY(siguienteVisible(true));
            x.Clic(Siguiente.center());
            QVERIFY(esperarDorso(k));
            QVERIFY(esperarDorso(k + 1));
            QVERIFY(siguienteVisible(false));
        }

        // A pair still face down, and a third card that is not its match.
        int y = -1, p = -1, otra = -1;
        for (int i = 0; i < n && p < 0; ++i)
            for (int j = i + 1; j < n && p < 0; ++j)
                if (!hallada[i] && !hallada[j] && Iguales(cara[i], cara[j]))
                    y = i, p = j;
        for (int i = 0; i < n && y >= 0 && otra < 0; ++i)
            if (!hallada[i] && !Iguales(cara[i], cara[y]))
                otra = i;
        QVERIFY2(otra >= 0, "every pair was found while learning the faces");

        QVERIFY(!voltear(otra).isNull());
        QVERIFY(!voltear(y).isNull());
        QVERIFY(siguienteVisible(true));
        // The waiting card again, as the first card of a new turn, and its match.
        x.Clic(caras[y].center());
        QVERIFY(!voltear(p).isNull());
        QVERIFY(QTest::qWaitFor([&] { return Cerca(marco(x.Captura(), y), qRgb(255, 128, 128)); }, 10000));
        x.Clic(Siguiente.center());
        QVERIFY(esperarDorso(otra));
        QVERIFY(siguienteVisible(false));

        const QImage fin = x.Captura();
        QVERIFY(Cerca(marco(fin, otra), qRgb(255, 255, 255)));
        for (int k : {y, p}) {
            QVERIFY(Iguales(fin.copy(caras[k]), cara[y]));
            QVERIFY(Cerca(marco(fin, k), qRgb(255, 128, 128)));
        }
    }

    // Space held with the server's key repeat on: X sends each repeat as a
    // release and a press, which the game may read apart. Every frame stays
    // yellow until the key is let go, and then goes white.
    void espacioSostenidoSinDestellos()
    {
        Muestreo m(x.pantalla);
        QVERIFY(m.Conectado());
        QVERIFY(m.RepeticionDeTeclas(true));
        Arrancar();
        x.Clic(Jugar.center());
        Tablero t(x, 16);
        QVERIFY(t.Repartido());
        // Well past the repeat's delay, through some fifty repeats.
        const QString fallo = SostenerEspacio(t, m, 2500).Fallo();
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    }
};

QTEST_MAIN(TstE2E)
#include "tst_e2e.moc"
