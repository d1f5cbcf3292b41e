// The main window itself: its controls, their stacking, the layout rule and
// the state it opens in.
#include "apoyo/formulario.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <algorithm>

namespace {

struct Fila {
    QWidget* control;
    RectTwips geo;
    QString texto;
};

// Tries the control classes one after another, as a QWidget pointer alone gives no geometry in
// twips; a failed dynamic_cast is null and falls through to the next. A widget of some other class
// gets a default RectTwips, so a new kind of control needs its own branch here.
RectTwips GeometriaDe(QWidget* w)
{
    if (auto* x = dynamic_cast<Imagen*>(w))
        return x->Geometria();
    if (auto* x = dynamic_cast<Etiqueta*>(w))
        return x->Geometria();
    if (auto* x = dynamic_cast<Forma*>(w))
        return x->Geometria();
    if (auto* x = dynamic_cast<CajaTexto*>(w))
        return x->Geometria();
    if (auto* x = dynamic_cast<Marco*>(w))
        return x->Geometria();
    return {};
}

// Only labels and text boxes have a text to compare. For other controls the result is a null
// QString, which QString's comparison holds equal to the "" in the rows of controles_data.
QString TextoDe(QWidget* w)
{
    if (auto* x = dynamic_cast<Etiqueta*>(w))
        return x->Caption();
    if (auto* x = dynamic_cast<CajaTexto*>(w))
        return x->text();
    return {};
}

// Builds a map from the names used in the test rows to this window's own pointers. at() throws on
// a name that is not there, so a row added to controles_data needs an entry here too.
QWidget* ControlLlamado(FormPrincipal& f, const QString& nombre)
{
    const std::map<QString, QWidget*> controles{
        {"TB", f.TB()}, {"FrScore", f.FrScore}, {"ImUpDown(1)", f.ImUpDown[1]}, {"ImUpDown(0)", f.ImUpDown[0]},
        {"LBNumTit", f.LBNumTit}, {"LBNum", f.LBNum}, {"LBTempo", f.LBTempo}, {"LBVistas", f.LBVistas},
        {"LBVoltear", f.LBVoltear}, {"ImAcercade", f.ImAcercade}, {"LBPausado", f.LBPausado},
        {"ImMenu(2)", f.ImMenu[2]}, {"ImMenu(0)", f.ImMenu[0]}, {"ImFicha(0)", f.ImFicha[0]},
        {"Shficha(0)", f.Shficha[0]}, {"ImCerrar", f.ImCerrar}, {"ImMenu(1)", f.ImMenu[1]},
    };
    return controles.at(nombre);
}

// Recognises the hand by its traits: a bitmap cursor of 32 by 32 with its hot spot at (12, 1).
// WA_SetCursor is asked first because cursor() on a widget without one of its own answers with the
// parent's.
bool TieneMano(QWidget* w)
{
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::BitmapCursor &&
           w->cursor().hotSpot() == QPoint(12, 1) && w->cursor().pixmap().size() == QSize(32, 32);
}

} // namespace

// Each test that needs a window builds its own, so no state passes from one to the next. Where a
// catalogue is declared by hand it comes before the window, and so is destroyed after it.
class TstVentana : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every control as it is before the window is first shown.
    void controles_data()
    {
        QTest::addColumn<QString>("nombre");
        // Left, Top, Width and Height in twips, 15 to a pixel: 240 is 16 pixels.
        QTest::addColumn<QList<float>>("geo");
        // Whether the control itself is left unhidden, whatever its parent does: the arrows are
        // true here although the strip that holds them, FrScore, is false.
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ayuda");
        QTest::addColumn<bool>("mano");
        using G = QList<float>;
        // The box is made empty: the design's "100" would be cleared before it ever showed.
        QTest::newRow("TB") << "TB" << G{3000, 1200, 495, 285} << false << "" << "" << false;
        QTest::newRow("FrScore") << "FrScore" << G{1680, 0, 3975, 375} << false << "" << "" << false;
        QTest::newRow("ImUpDown(1)") << "ImUpDown(1)" << G{0, 240, 240, 120} << true << "" << "" << true;
        QTest::newRow("ImUpDown(0)") << "ImUpDown(0)" << G{0, 120, 240, 120} << true << "" << "" << true;
        QTest::newRow("LBNumTit") << "LBNumTit" << G{220, 120, 495, 255} << true << "Nº =" << "" << false;
        // The space at the end of the tooltip belongs to the expected text; the comparison is
        // exact.
        QTest::newRow("LBNum") << "LBNum" << G{700, 120, 375, 255} << true << "16" << "Doble Click para editar "
                               << true;
        QTest::newRow("LBTempo") << "LBTempo" << G{2400, 120, 1575, 255} << true << "00h 00m 00s 00"
                                 << "Click para ir al salón de la fama" << true;
        QTest::newRow("LBVistas") << "LBVistas" << G{1200, 120, 1215, 255} << true << "Vistas = 0" << "" << false;
        QTest::newRow("LBVoltear") << "LBVoltear" << G{960, 120, 1215, 255} << false << "siguiente"
                                   << "click para voltear las cartas" << true;
        QTest::newRow("ImAcercade") << "ImAcercade" << G{5640, 120, 240, 240} << true << "" << "Acerca de Tolvin"
                                    << true;
        QTest::newRow("LBPausado") << "LBPausado" << G{80, 330, 855, 255} << false << "Pausado" << "" << false;
        QTest::newRow("ImMenu(2)") << "ImMenu(2)" << G{480, 120, 240, 240} << false << "" << "Detener Juego" << true;
        QTest::newRow("ImMenu(0)") << "ImMenu(0)" << G{120, 120, 240, 240} << true << "" << "Jugar" << true;
        QTest::newRow("ImFicha(0)") << "ImFicha(0)" << G{165, 570, 1820, 1360} << false << "" << "" << true;
        // The shape surrounds the card: the card starts 45 twips further right and down (165 -
        // 120, 570 - 525) and ends 55 short of the right edge and 50 short of the bottom.
        QTest::newRow("Shficha(0)") << "Shficha(0)" << G{120, 525, 1920, 1455} << false << "" << "" << false;
        QTest::newRow("ImCerrar") << "ImCerrar" << G{6000, 120, 255, 255} << true << "" << "Cerrar" << true;
        // Pause has the very place of Play, ImMenu(0), so just one of the two may show at a time;
        // here it is Play.
        QTest::newRow("ImMenu(1)") << "ImMenu(1)" << G{120, 120, 240, 240} << false << "" << "Pausar Juego" << true;
    }
    // Checks one control per row in a window that is built but never shown, and ties three sources
    // together: the pointer, the row in TablaControles and the expected values.
    void controles()
    {
        QFETCH(QString, nombre);
        QFETCH(QList<float>, geo);
        QFETCH(bool, visible);
        QFETCH(QString, texto);
        QFETCH(QString, ayuda);
        QFETCH(bool, mano);
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        QWidget* w = ControlLlamado(f, nombre);
        // Its row in the window's description is the one of that name.
        const auto fila = std::find_if(TablaControles.begin(), TablaControles.end(),
                                       [&](const FilaControl& r) { return nombre == QString::fromUtf8(r.nombre); });
        // A failed QVERIFY leaves the function, so the end iterator is not dereferenced below.
        QVERIFY(fila != TablaControles.end());
        QCOMPARE(f.ControlDe(fila->control), w);
        const RectTwips g = GeometriaDe(w);
        QCOMPARE((QList<float>{g.Left, g.Top, g.Width, g.Height}), geo);
        // The widget's place in pixels has to follow from its twips through APixeles, with no
        // second source for it.
        QCOMPARE(w->geometry(), APixeles(g));
        // isHidden() and not isVisible(): in a window not yet shown the latter is false for every
        // control.
        QCOMPARE(!w->isHidden(), visible);
        QCOMPARE(TextoDe(w), texto);
        QCOMPARE(w->toolTip(), ayuda);
        QCOMPARE(TieneMano(w), mano);
        // Without the hand a control must have no cursor of its own at all; the text box is
        // excepted, since an edit field sets its text cursor itself.
        if (!mano)
            QVERIFY(!w->testAttribute(Qt::WA_SetCursor) || w == f.TB());
    }

    // What shows in each state of the game, and over the open count editor.
    void loQueMuestraCadaEstado_data()
    {
        // The steps that lead to the state, one letter each, decoded by the switch in
        // loQueMuestraCadaEstado. The empty path checks the state the window starts in.
        QTest::addColumn<QString>("camino");
        QTest::addColumn<QString>("visibles"); // play pause stop "Pausado" arrows about
        QTest::newRow("stopped") << "" << "100011";
        QTest::newRow("editor open") << "e" << "000000";
        // Both e and E are the same double click on LBNum; the capital only marks for the reader
        // the one that closes the editor.
        QTest::newRow("editor closed") << "eE" << "100011";
        QTest::newRow("dealt") << "J" << "011000";
        QTest::newRow("running") << "Jc" << "011000";
        QTest::newRow("paused") << "JcP" << "101100";
        QTest::newRow("paused before a card") << "JP" << "101100";
        QTest::newRow("resumed") << "JPJ" << "011000";
        QTest::newRow("finished") << "Jr" << "001000";
        QTest::newRow("stopped after the end") << "JrD" << "100011";
        // Once the game is over, Pause and Play change nothing: only Stop still shows, as in the
        // row "finished".
        QTest::newRow("pause after the end") << "JrPJ" << "001000";
        QTest::newRow("play while running") << "JcJ" << "011000";
        QTest::newRow("stop while stopped") << "D" << "100011";
        QTest::newRow("play with the editor open") << "eJ" << "000000";
        // During a game the double click must not open the editor: the result is that of "dealt",
        // and the text box is checked against EditorAbierto() as well.
        QTest::newRow("editor during a game") << "Je" << "011000";
    }
    // Walks the path letter by letter on a live window, then writes the visibility of six controls
    // as a string of 1 and 0, in the order given beside the column, so that a failure shows the
    // whole state at once.
    void loQueMuestraCadaEstado()
    {
        QFETCH(QString, camino);
        QFETCH(QString, visibles);
        Mesa m;
        FormPrincipal& f = *m;
        // Four cards, two pairs, keep the game that Resolver() plays to its end short.
        f.ElegirNumero(4);
        for (QChar paso : camino) {
            switch (paso.toLatin1()) {
            case 'J': f.ImMenu_MouseDown(MenuJugar, Qt::LeftButton, {}); break;
            case 'P': f.ImMenu_MouseDown(MenuPausar, Qt::LeftButton, {}); break;
            case 'D': f.ImMenu_MouseDown(MenuDetener, Qt::LeftButton, {}); break;
            case 'c': f.ImFicha_Click(1); break;
            case 'r': m.Resolver(); break;
            case 'e': case 'E': f.LBNum_DblClick(); break;
            }
        }
        QString vistos;
        for (QWidget* w : std::initializer_list<QWidget*>{f.ImMenu[MenuJugar], f.ImMenu[MenuPausar],
                                                          f.ImMenu[MenuDetener], f.LBPausado, f.ImUpDown[0],
                                                          f.ImAcercade})
            vistos += w->isVisible() ? '1' : '0';
        QCOMPARE(vistos, visibles);
        // The string holds only one arrow; the other must go with it.
        QCOMPARE(f.ImUpDown[1]->isVisible(), f.ImUpDown[0]->isVisible());
        // Holds in every state of the table: the text box shows exactly while the game says the
        // editor is open.
        QCOMPARE(f.TB()->isVisible(), f.Juego().EditorAbierto());
    }

    void estiloDeLasEtiquetas()
    {
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        for (Etiqueta* lb : {f.LBNumTit, f.LBNum, f.LBTempo, f.LBVistas, f.LBVoltear, f.LBPausado}) {
            QCOMPARE(lb->ForeColor(), AzulClaro);
            QCOMPARE(lb->font().family(), QString("Arial"));
            QVERIFY(lb->font().bold());
            QCOMPARE(lb->font().pixelSize(), lb == f.LBPausado ? 11 : 13);
        }
        QCOMPARE(f.TB()->maxLength(), 3);
        QCOMPARE(f.TB()->palette().color(QPalette::Base), QColor(Qt::black));
        QCOMPARE(f.TB()->palette().color(QPalette::Text), QColor(128, 128, 255));
        QCOMPARE(f.Shficha[0]->BackColor(), CaraDeBoton);
        // Stretching is needed where box and picture differ: ImCerrar is 255 twips, 17 pixels, for
        // a picture of 16. The menu's box is 240 twips, just 16 pixels, and is drawn unscaled.
        QVERIFY(f.ImFicha[0]->Stretch && f.ImCerrar->Stretch && !f.ImMenu[0]->Stretch);
        // A card has no picture before a game is dealt.
        QVERIFY(f.ImFicha[0]->Picture().isNull());
        // Pictures drawn at their own size.
        QCOMPARE(f.ImMenu[0]->Picture().size(), QSize(16, 16));
        // 16 by 8 pixels is the arrow's box of 240 by 120 twips.
        QCOMPARE(f.ImUpDown[0]->Picture().size(), QSize(16, 8));
        QCOMPARE(f.ImCerrar->Picture().size(), QSize(16, 16));
        QVERIFY(f.ImCerrar->Picture().hasAlphaChannel());
    }

    // Top of the stack first; the text box and the score strip above all.
    void ordenDeApilado()
    {
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        const QList<QWidget*> esperado{f.TB(),         f.FrScore,   f.LBVoltear, f.ImAcercade, f.LBPausado,
                                       f.ImMenu[2],  f.ImMenu[0], f.ImFicha[0], f.Shficha[0], f.ImCerrar,
                                       f.ImMenu[1]};
        // The focus ring is no control: it lies on top of everything, hidden
        // until a key is pressed.
        auto* anillo = f.findChild<AnilloFoco*>();
        QVERIFY(anillo && anillo->isHidden());
        QList<QWidget*> pila;
        // Qt keeps child widgets in stacking order with the topmost last, so prepending turns the
        // list top first. Children that are no widgets, such as timers, are skipped, and so is the
        // ring.
        for (QObject* o : f.children())
            if (auto* w = qobject_cast<QWidget*>(o); w && w != anillo)
                pila.prepend(w);
        QCOMPARE(pila, esperado);
        QList<QWidget*> marco;
        for (QObject* o : f.FrScore->children())
            marco.prepend(qobject_cast<QWidget*>(o));
        // The strip has a stack of its own, read the same way. Nothing is filtered here: a child
        // that is no widget would enter as null and fail the comparison.
        QCOMPARE(marco, (QList<QWidget*>{f.ImUpDown[1], f.ImUpDown[0], f.LBNumTit, f.LBNum, f.LBTempo, f.LBVistas}));
    }

    void reglaDeDisposicion_data()
    {
        QTest::addColumn<int>("pixeles");
        QTest::addColumn<float>("cerrar");
        QTest::addColumn<float>("acercade");
        QTest::addColumn<float>("marcador");
        // The window is 1024 * 15 = 15360 twips wide. ImCerrar: 15360 - 255 (its width) - 100 =
        // 15005. ImAcercade: 15005 - 240 - 200 = 14565. FrScore: 14565 - 3975 - 100 = 10490.
        QTest::newRow("1024 px") << 1024 << 15005.f << 14565.f << 10490.f;
        QTest::newRow("1280 px") << 1280 << 18845.f << 18405.f << 14330.f;
        // The rule has no lower limit: 3000 twips put the strip at 2205 - 3975 - 100 = -1870,
        // beyond the left edge.
        QTest::newRow("narrow") << 200 << 2645.f << 2205.f << -1870.f;
    }
    void reglaDeDisposicion()
    {
        QFETCH(int, pixeles);
        QFETCH(float, cerrar);
        QFETCH(float, acercade);
        QFETCH(float, marcador);
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        // The strip never shows at its design place.
        QVERIFY(f.FrScore->isHidden());
        f.resize(pixeles, 600);
        // The checks follow with no event loop in between, so the layout must be complete, and the
        // strip visible, when show() returns.
        f.show();
        QCOMPARE(f.ImCerrar->Left(), cerrar);
        QCOMPARE(f.ImAcercade->Left(), acercade);
        QCOMPARE(f.FrScore->Left(), marcador);
        QCOMPARE(f.ImCerrar->Top(), 120.f);
        QCOMPARE(f.ImAcercade->Top(), 120.f);
        QCOMPARE(f.FrScore->Top(), 0.f);
        QVERIFY(f.FrScore->isVisible());
        // Nothing else moves.
        QCOMPARE(f.ImMenu[0]->Left(), 120.f);
        QCOMPARE(f.LBVoltear->Left(), 960.f);
    }

    void estadoInicial()
    {
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        QCOMPARE(int(f.NumFotos), 50);
        QVERIFY(!f.Juego().ParejasAsociadas);
        QVERIFY(!f.Juego().VolteoManual());
        // -1 means no card, since 0 is a valid index; the same goes for FichaVolver1 and
        // FichaVolver2 below.
        QCOMPARE(int(f.Juego().FotoPrimera()), -1);
        QCOMPARE(int(f.Juego().Levantadas()) + f.Juego().Vistas() + f.Juego().Parejas() + f.Juego().TicsVoltear(), 0);
        QVERIFY(f.Juego().Detenido() && !f.Juego().Pausado());
        QCOMPARE(int(f.Juego().FichaVolver1()), -1);
        QCOMPARE(int(f.Juego().FichaVolver2()), -1);
        QCOMPARE(f.Juego().CentesimasJugadas(), int64_t(0));
        QCOMPARE(int(f.Juego().FichaAnterior()), 0);
        // No cards are dealt yet, although LBNum already offers 16.
        QCOMPARE(f.NumFichas(), int16_t(0));
        for (QTimer* t : {f.TmrTempo, f.TmrVoltear, f.tmrFlechas})
            QVERIFY(!t->isActive());
        QCOMPARE(f.TmrVoltear->interval(), 1000);
        QCOMPARE(f.tmrFlechas->interval(), 500);
    }

    // ReiniciarPartida() resets the state of the game and nothing in the window. Whoever calls it
    // has to bring labels, timers and cards into line.
    void reiniciarSoloTocaElEstado()
    {
        Mesa m;
        FormPrincipal& f = *m;
        // Play with Shift held turns VolteoManual() on, which is off in a new window, so the check
        // below can tell whether the reset leaves it alone.
        m.Jugar(4, Qt::ShiftModifier);
        f.ImFicha_Click(2);
        // Ten milliseconds are one hundredth: the label reads "00s 01" and must still do so when
        // the clock is back at 0.
        m.ahora += std::chrono::milliseconds(10);
        f.TmrTempo_Timer();
        // A caption the game has not written itself, so any rewriting by the reset would show.
        f.LBVistas->setCaption("Vistas = 7");
        f.Juego().ReiniciarPartida();
        QVERIFY(f.Juego().Detenido());
        QCOMPARE(int(f.Juego().Levantadas()), 0);
        QCOMPARE(f.Juego().CentesimasJugadas(), int64_t(0));
        // Labels, timers, cards and the turn's first card are left alone.
        QCOMPARE(f.LBVistas->Caption(), QString("Vistas = 7"));
        QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 01"));
        QVERIFY(f.TmrTempo->isActive());
        QCOMPARE(f.NumFichas(), int16_t(4));
        QCOMPARE(int(f.Juego().FichaAnterior()), 2);
        QVERIFY(f.Juego().VolteoManual());
        QCOMPARE(int(f.NumFotos), 50);
    }

    // NumFotos comes from the catalogue given to the window and does not count entry 0: 13
    // pictures, numbered 0 to 12, make 12.
    void numFotosSigueAlCatalogo()
    {
        FormFotos pocas;
        for (int n = 0; n <= 12; ++n)
            pocas.Image1.push_back(Foto::DeImagen(QImage(240, 170, QImage::Format_RGB32)));
        FormPrincipal f(pocas);
        QCOMPARE(int(f.NumFotos), 12);
        f.ElegirNumero(12);
        // One click on the upper arrow takes the number from 12, the limit of this small
        // catalogue, round to 4.
        f.ImUpDown_Click(0);
        QCOMPARE(f.LBNum->Caption(), QString("4"));
    }

    void ventanaNegraSinMarcoQueLlenaLaPantalla()
    {
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        QCOMPARE(f.windowTitle(), QString("Tolvin"));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.palette().color(QPalette::Window), QColor(Qt::black));
        QVERIFY(f.autoFillBackground());
        f.MostrarMaximizada();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The icon may be set only after the window is exposed, so the wait lets events run until
        // it is there.
        QVERIFY(QTest::qWaitFor([&] { return !f.windowIcon().isNull(); }));
        const QList<QSize> tamanos = f.windowIcon().availableSizes();
        for (int lado : {16, 32, 48, 256})
            QVERIFY(tamanos.contains(QSize(lado, lado)));
        // The available area, which leaves out panels and task bars, not the full screen.
        QCOMPARE(f.geometry(), f.screen()->availableGeometry());
        QVERIFY(f.FrScore->isVisible());
        // The rule of reglaDeDisposicion at whatever width the screen has: 15 twips a pixel, less
        // the button's 255 and a margin of 100.
        QCOMPARE(f.ImCerrar->Left(), f.width() * 15.f - 255 - 100);
    }

    void elPrimerCuadroMuestraCadaControl()
    {
        // Nothing is drawn before the event loop runs: the controls visible
        // when the window has been shown are those of its first frame, with
        // their texts.
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        f.MostrarMaximizada();
        QVERIFY(f.isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{f.FrScore, f.LBNumTit, f.LBNum, f.LBTempo, f.LBVistas,
                                                          f.ImUpDown[0], f.ImUpDown[1], f.ImMenu[0],
                                                          f.ImAcercade, f.ImCerrar})
            QVERIFY(w->isVisible());
        for (QWidget* w : std::initializer_list<QWidget*>{f.ImMenu[1], f.ImMenu[2], f.LBPausado, f.LBVoltear})
            QVERIFY(!w->isVisible());
        QCOMPARE(f.LBNumTit->Caption(), QString("Nº ="));
        QCOMPARE(f.LBNum->Caption(), QString("16"));
        QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 00"));
        QCOMPARE(f.LBVistas->Caption(), QString("Vistas = 0"));
        // The keys start on Play, as before the window was shown.
        QCOMPARE(f.focusWidget(), f.ImMenu[0]);
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The layout has been applied and not just the design places: the strip ends 100 twips to
        // the left of ImAcercade.
        QVERIFY(f.FrScore->geometry().right() < f.ImAcercade->geometry().left());
    }

    void elIconoSeDibujaCuandoSePide_data()
    {
        QTest::addColumn<QSize>("pedido");
        // The size in logical pixels, which a dense screen fills with more real ones.
        QTest::addColumn<QSize>("dado");
        QTest::newRow("exact 16") << QSize(16, 16) << QSize(16, 16);
        QTest::newRow("exact 48") << QSize(48, 48) << QSize(48, 48);
        QTest::newRow("exact 256") << QSize(256, 256) << QSize(256, 256);
        QTest::newRow("between, from the next larger") << QSize(24, 24) << QSize(24, 24);
        QTest::newRow("between 48 and 256") << QSize(64, 64) << QSize(64, 64);
        QTest::newRow("larger than any: not blown up") << QSize(512, 512) << QSize(256, 256);
    }

    // Asks an icon built from four pictures for one size per row. The pixels are compared only
    // where a picture of just that size exists: 24 and 64 are scaled, and 512 comes back as 256.
    void elIconoSeDibujaCuandoSePide()
    {
        QFETCH(QSize, pedido);
        QFETCH(QSize, dado);
        QStringList dibujos;
        // Given out of order on purpose: availableSizes() must still list them from small to
        // large.
        for (int lado : {256, 16, 48, 32})
            dibujos << QStringLiteral(":/iconos/tolvin%1.tir").arg(lado);
        const QIcon icono = IconoSinCopias(dibujos);
        QCOMPARE(icono.availableSizes(),
                 (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)}));
        const QImage imagen = icono.pixmap(pedido).toImage();
        // On a dense screen the pixmap has more pixels than asked for; dividing by its ratio gives
        // the logical size again.
        QCOMPARE(imagen.size() / imagen.devicePixelRatio(), dado);
        QCOMPARE(icono.actualSize(pedido), dado);
        // Drawn from the picture of that size, not from another one scaled.
        if (pedido == dado && pedido.width() != 24 && pedido.width() != 64)
            QCOMPARE(imagen.convertToFormat(QImage::Format_ARGB32),
                     LeerDibujo(QStringLiteral(":/iconos/tolvin%1.tir").arg(pedido.width()))
                         .convertToFormat(QImage::Format_ARGB32));
    }

    void cerrarTerminaElPrograma()
    {
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        f.show();
        int salida = -1;
        // Queued, so the click arrives once exec() is running and has a loop to end.
        QTimer::singleShot(0, &f, [&] { QTest::mouseClick(f.ImCerrar, Qt::LeftButton); });
        // If the click does not end the loop, this does after five seconds, and the 99 fails the
        // comparison instead of leaving the test hanging.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(99); });
        salida = QCoreApplication::exec();
        QCOMPARE(salida, 0);
        QVERIFY(!f.isVisible());
    }

    // The clock is drawn as plain text is, at every pixel density: the
    // label's own pixels against drawText's of its caption in its box.
    void elRelojSeDibujaComoTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qreal>("escala");
        // Carried as int, the type drawText takes for its flags, and cast back for setAlignment().
        QTest::addColumn<int>("alineacion");
        const int izq = Qt::AlignLeft;
        const int centro = Qt::AlignHCenter;
        QTest::newRow("reset") << "00h 00m 00s 00" << 1.0 << izq;
        QTest::newRow("running") << "00h 01m 05s 42" << 1.0 << izq;
        QTest::newRow("every digit") << "12h 34m 56s 78" << 1.0 << izq;
        QTest::newRow("twice the pixels") << "01h 10m 11s 19" << 2.0 << izq;
        QTest::newRow("a quarter more, centred") << "00h 00m 01s 77" << 1.25 << centro;
        QTest::newRow("half more, centred") << "99h 59m 59s 99" << 1.5 << centro;
        QTest::newRow("twice, centred") << "00h 00m 01s 77" << 2.0 << centro;
        // The hours grow to three digits, which makes the caption one character longer than the
        // usual form.
        QTest::newRow("a hundred hours") << "100h 00m 00s 00" << 1.0 << izq;
    }

    // Paints the same caption twice on equal canvases, once by the label and once by drawText, and
    // demands identical pixels. Font, colour and box are taken from the label, so only the way of
    // drawing can differ.
    void elRelojSeDibujaComoTexto()
    {
        QFETCH(QString, texto);
        QFETCH(qreal, escala);
        QFETCH(int, alineacion);
        FormFotos fotos = FormFotos::Integrado();
        FormPrincipal f(fotos);
        Etiqueta* lb = f.LBTempo;
        lb->setAlignment(static_cast<Qt::Alignment>(alineacion));
        lb->setCaption(texto);
        const auto lienzo = [&] {
            // The canvas is in real pixels: the label of 105 by 17 at scale 1.25 gets 131 by 21,
            // rounded. The ratio set next lets both painters go on working in logical units.
            QImage im(lb->size() * escala, QImage::Format_RGB32);
            im.setDevicePixelRatio(escala);
            // Red is in neither drawing, so a spot the label leaves unpainted stands out against
            // the expected black.
            im.fill(Qt::red);
            return im;
        };
        QImage dibujado = lienzo();
        // With no render flags, neither the window's background nor children are added: the black
        // has to come from the label itself.
        lb->render(&dibujado, QPoint(), QRegion(), QWidget::RenderFlags());
        QImage esperado = lienzo();
        {
            QPainter p(&esperado);
            p.fillRect(lb->rect(), Qt::black);
            p.setFont(lb->font());
            p.setPen(ColorDesdeBGR(AzulClaro, lb->palette()));
            p.drawText(lb->rect(), alineacion | Qt::AlignTop | Qt::TextSingleLine, texto);
        }
        QCOMPARE(dibujado, esperado);
    }
};

QTEST_MAIN(TstVentana)
#include "tst_ventana.moc"
