// The game played with the keyboard alone: the order of Tab, the arrows on
// the board, Enter against the click it stands for, Escape, where the focus
// goes after each event, and the focus ring.
#include "apoyo/formulario.h"

#include "about/FormAcercade.h"
#include "game/reparto.h"
#include "records/FormRecords.h"
#include "platform/interfaz_accesible.h"

#include <QApplication>
#include <QTimer>

namespace {

// A short name for each stop of the main window, as the tables write them.
QString Parada(FormPrincipal& f, QWidget* w)
{
    const std::pair<QWidget*, const char*> nombres[] = {
        {f.ImMenu[0], "jugar"},   {f.ImMenu[1], "pausar"},  {f.ImMenu[2], "detener"},
        {f.LBVoltear, "siguiente"}, {f.ImUpDown[0], "mas"}, {f.ImUpDown[1], "menos"},
        {f.LBNum, "numero"},      {f.LBTempo, "reloj"},     {f.ImAcercade, "acercade"},
        {f.ImCerrar, "cerrar"}};
    for (const auto& [control, nombre] : nombres)
        if (control == w)
            return QString::fromLatin1(nombre);
    if (w && w == f.findChild<CajaTexto*>())
        return QStringLiteral("editor");
    for (int i = 1; i <= f.NumFichas(); ++i)
        if (f.ImFicha[i] == w)
            return QStringLiteral("carta%1").arg(i);
    return w ? QStringLiteral("?") + QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("nada");
}

void Tecla(QWidget* destino, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QTest::keyClick(destino, k, m);
}

// The messages said on focused controls while it lives, in order.
struct Oyente {
    Oyente()
    {
        dichos.clear();
        EnviarAvisoAccesible = [](QAccessibleEvent* e) {
            if (e->type() == QAccessible::DescriptionChanged)
                if (auto* w = qobject_cast<QWidget*>(e->object()))
                    dichos << AnuncioDe(w);
        };
    }
    ~Oyente() { EnviarAvisoAccesible = anterior; }
    static inline QStringList dichos;
    const decltype(EnviarAvisoAccesible) anterior = EnviarAvisoAccesible;
};

// What card i of the deal shows, as it is said when it turns.
QString FotoDicha(Mesa& m, int i)
{
    return m.fotos.Descripcion(int16_t(m.Foto(i)));
}

// What a screen reader says for one input: the messages told as changes of
// the focused control, then, when the input moved the focus, the message
// read with the control that took it.
QStringList Oir(FormPrincipal& f, const std::function<void()>& accion)
{
    Oyente oido;
    QWidget* antes = QApplication::focusWidget();
    accion();
    QStringList dicho = oido.dichos;
    QWidget* ahora = QApplication::focusWidget();
    // Already told as a change, it is not read again with the focus.
    if (ahora != antes && !AnuncioDe(ahora).isEmpty() && !dicho.contains(AnuncioDe(ahora)))
        dicho << AnuncioDe(ahora);
    Q_UNUSED(f);
    return dicho;
}

// Brings a test window to the keys, as a player's window manager would.
void Activar(QWidget& w)
{
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// A modal window opened by `accion`, inside it or once it has returned (the
// hall of fame at the end of a game), is handed to `dentro` once it shows,
// and the run goes on when it closes.
template <class Ventana>
bool ConModal(const std::function<void()>& accion, const std::function<void(Ventana&)>& dentro)
{
    bool visto = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* v = qobject_cast<Ventana*>(QApplication::activeModalWidget());
        if (!v || !v->isVisible())
            return;
        vigia.stop();
        visto = true;
        dentro(*v);
        if (v->isVisible())
            v->close();
    });
    vigia.start(0);
    accion();
    QCoreApplication::processEvents();
    return visto;
}

} // namespace

class TstTeclado : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rejilla_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("rumbo");
        QTest::addColumn<int>("hasta");
        const int I = int(Rumbo::Izquierda), D = int(Rumbo::Derecha), A = int(Rumbo::Arriba), B = int(Rumbo::Abajo);
        // 4 cards: 2 × 2.
        QTest::newRow("4 derecha") << 4 << 1 << D << 2;
        QTest::newRow("4 borde derecho") << 4 << 2 << D << 2;
        QTest::newRow("4 borde izquierdo") << 4 << 3 << I << 3;
        QTest::newRow("4 abajo") << 4 << 2 << B << 4;
        QTest::newRow("4 borde inferior") << 4 << 4 << B << 4;
        QTest::newRow("4 borde superior") << 4 << 1 << A << 1;
        // 16 cards: 4 × 4.
        QTest::newRow("16 abajo") << 16 << 6 << B << 10;
        QTest::newRow("16 arriba") << 16 << 6 << A << 2;
        QTest::newRow("16 fin de fila") << 16 << 8 << D << 8;
        QTest::newRow("16 inicio de fila") << 16 << 9 << I << 9;
        QTest::newRow("16 esquina") << 16 << 16 << B << 16;
        // 18 cards: rows of 5, 5, 5 and a short last row of 3.
        QTest::newRow("18 abajo a la fila corta") << 18 << 12 << B << 17;
        QTest::newRow("18 abajo, la más cercana") << 18 << 14 << B << 18;
        QTest::newRow("18 abajo, desde el borde") << 18 << 15 << B << 18;
        QTest::newRow("18 arriba desde la fila corta") << 18 << 18 << A << 13;
        QTest::newRow("18 fin de la fila corta") << 18 << 18 << D << 18;
        QTest::newRow("18 fila corta abajo") << 18 << 17 << B << 17;
        // 50 cards: 8 columns, six full rows and two cards.
        QTest::newRow("50 abajo a la fila corta") << 50 << 42 << B << 50;
        QTest::newRow("50 abajo, lejos") << 50 << 48 << B << 50;
        QTest::newRow("50 abajo, en la fila") << 50 << 41 << B << 49;
        QTest::newRow("50 arriba") << 50 << 50 << A << 42;
        QTest::newRow("50 derecha") << 50 << 49 << D << 50;
        QTest::newRow("50 fin") << 50 << 50 << D << 50;
        QTest::newRow("50 fila llena") << 50 << 8 << D << 8;
    }

    // The rule alone, then the same moves made with the keys on the board.
    void rejilla()
    {
        QFETCH(int, n);
        QFETCH(int, desde);
        QFETCH(int, rumbo);
        QFETCH(int, hasta);
        QCOMPARE(int(FichaVecina(int16_t(n), int16_t(desde), Rumbo(rumbo))), hasta);

        Mesa m;
        Activar(*m);
        m.Jugar(n);
        m->Teclas().EnfocarFicha(int16_t(desde));
        const Qt::Key teclas[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        Tecla(QApplication::focusWidget(), teclas[rumbo]);
        QCOMPARE(Parada(*m, QApplication::focusWidget()), QStringLiteral("carta%1").arg(hasta));
        Tecla(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(m->Teclas().FichaEnFoco(), int16_t(n));
        Tecla(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(m->Teclas().FichaEnFoco(), int16_t(1));
    }

    // A step along a row or a column says only the coordinate that changed;
    // a card reached any other way, or left, says both. A reader that keeps
    // names is told the short one before the focus comes, and the long one
    // again once it has gone.
    void pasoDiceLoQueCambia_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("desde");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("16 derecha") << 16 << 6 << int(Qt::Key_Right) << "columna 3";
        QTest::newRow("16 abajo") << 16 << 6 << int(Qt::Key_Down) << "fila 3";
        QTest::newRow("16 N en la fila") << 16 << 6 << int(Qt::Key_N) << "columna 3";
        QTest::newRow("16 N a la fila siguiente") << 16 << 8 << int(Qt::Key_N) << "fila 3, columna 1";
        QTest::newRow("16 P a la fila anterior") << 16 << 9 << int(Qt::Key_P) << "fila 2, columna 4";
        QTest::newRow("16 Inicio en diagonal") << 16 << 6 << int(Qt::Key_Home) << "fila 1, columna 1";
        QTest::newRow("16 Fin por la columna") << 16 << 4 << int(Qt::Key_End) << "fila 4";
        QTest::newRow("18 abajo a la fila corta") << 18 << 14 << int(Qt::Key_Down) << "fila 4, columna 3";
        QTest::newRow("50 derecha en la fila corta") << 50 << 49 << int(Qt::Key_Right) << "columna 2";
    }

    void pasoDiceLoQueCambia()
    {
        QFETCH(int, n);
        QFETCH(int, desde);
        QFETCH(int, tecla);
        QFETCH(QString, dicho);
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        m.Jugar(n);
        const auto nombre = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
        const auto entero = [&](int k) {
            const Lugar l = LugarDeCarta(int16_t(n), int16_t(k));
            return QStringLiteral("fila %1, columna %2").arg(l.fila).arg(l.columna);
        };
        // From a control, the card says both.
        f.LBTempo->setFocus();
        f.Teclas().EnfocarFicha(int16_t(desde));
        QCOMPARE(nombre(f.ImFicha[desde]), entero(desde));

        struct Aviso {
            QObject* carta;
            QString nombre;
            bool conFoco;
        };
        static std::vector<Aviso> avisos;
        avisos.clear();
        const auto anterior = EnviarAvisoAccesible;
        EnviarAvisoAccesible = [](QAccessibleEvent* e) {
            if (e->type() == QAccessible::NameChanged)
                if (auto* w = qobject_cast<QWidget*>(e->object()))
                    avisos.push_back({w, QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name), w->hasFocus()});
        };
        Tecla(f.ImFicha[desde], Qt::Key(tecla));
        const int hasta = f.Teclas().FichaEnFoco();
        QVERIFY(hasta != 0 && hasta != desde);
        QCOMPARE(nombre(f.ImFicha[hasta]), dicho);
        // Tab away and back: both coordinates again.
        Tecla(f.ImFicha[hasta], Qt::Key_Tab);
        EnviarAvisoAccesible = anterior;
        QCOMPARE(nombre(f.ImFicha[hasta]), entero(hasta));
        if (dicho != entero(hasta)) {
            // Told short before the focus came, whole once it went.
            const auto primero = std::find_if(avisos.begin(), avisos.end(),
                                              [&](const Aviso& a) { return a.carta == f.ImFicha[hasta]; });
            QVERIFY(primero != avisos.end());
            QCOMPARE(primero->nombre, dicho);
            QVERIFY(!primero->conFoco);
            QCOMPARE(avisos.back().carta, f.ImFicha[hasta]);
            QCOMPARE(avisos.back().nombre, entero(hasta));
        }
        Tecla(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(f.Teclas().FichaEnFoco(), int16_t(hasta));
        QCOMPARE(nombre(f.ImFicha[hasta]), entero(hasta));
        // M on the board says where the card lies, whole.
        Tecla(f.ImFicha[hasta], Qt::Key_Right);
        QCOMPARE(Oir(f, [&] { Tecla(QApplication::focusWidget(), Qt::Key_M); }),
                 QStringList{entero(f.Teclas().FichaEnFoco())});
    }

    void ordenDeTab_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("orden");
        const auto lista = [](const char* s) { return QString::fromLatin1(s).split(QLatin1Char(' ')); };
        QTest::newRow("detenido") << "detenido" << lista("jugar mas menos numero reloj acercade cerrar");
        QTest::newRow("editor") << "editor" << lista("editor reloj cerrar");
        QTest::newRow("repartido") << "repartido" << lista("carta1 pausar detener numero reloj cerrar");
        QTest::newRow("jugando") << "jugando" << lista("carta1 pausar detener numero reloj cerrar");
        QTest::newRow("manual, siguiente") << "siguiente"
                                           << lista("carta1 pausar detener siguiente numero reloj cerrar");
        QTest::newRow("pausado") << "pausado" << lista("jugar detener numero reloj cerrar carta1");
        QTest::newRow("terminado") << "terminado" << lista("detener numero reloj cerrar carta1");
    }

    // Tab walks the controls that show, in order, and wraps; Shift+Tab
    // walks back the same way.
    void ordenDeTab()
    {
        QFETCH(QString, estado);
        QFETCH(QStringList, orden);
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        if (estado == "editor") {
            f.LBNum_DblClick();
            f.TB()->setFocus();
        } else if (estado != "detenido") {
            m.Jugar(4, estado == "siguiente" ? Qt::ShiftModifier : Qt::NoModifier);
        }
        if (estado == "jugando" || estado == "siguiente") {
            f.ImFicha_Click(1);
            if (estado == "siguiente")
                f.ImFicha_Click(int16_t(m.NoPareja(1)));
        }
        if (estado == "pausado")
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        if (estado == "terminado")
            m.Resolver();
        if (estado != "detenido" && estado != "editor" && estado != "pausado" && estado != "terminado")
            m->Teclas().EnfocarFicha(1);
        QCOMPARE(Parada(f, QApplication::focusWidget()), orden.first());
        for (int vuelta = 0; vuelta <= orden.size(); ++vuelta) {
            Tecla(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(Parada(f, QApplication::focusWidget()), orden[(vuelta + 1) % orden.size()]);
        }
        for (int vuelta = orden.size(); vuelta >= 0; --vuelta) {
            Tecla(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(Parada(f, QApplication::focusWidget()), orden[vuelta % orden.size()]);
        }
    }

    void intro_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("modificadores");
        for (const char* c : {"jugar", "pausar", "detener", "siguiente", "mas", "menos", "carta"})
            QTest::newRow(c) << c << int(Qt::NoModifier);
        QTest::newRow("jugar con Shift") << "jugar" << int(Qt::ShiftModifier);
        QTest::newRow("jugar con Ctrl") << "jugar" << int(Qt::ControlModifier);
        QTest::newRow("jugar con Alt") << "jugar" << int(Qt::AltModifier);
    }

    // Enter on a control leaves the game exactly as the click it stands for.
    void intro()
    {
        QFETCH(QString, control);
        QFETCH(int, modificadores);
        const auto mods = Qt::KeyboardModifiers(modificadores);
        const auto preparar = [&](Mesa& m) {
            if (control == "pausar" || control == "detener" || control == "carta")
                m.Jugar(4);
            if (control == "siguiente") {
                m.Jugar(4, Qt::ShiftModifier);
                m->ImFicha_Click(1);
                m->ImFicha_Click(int16_t(m.NoPareja(1)));
            }
        };
        const auto buscar = [&](FormPrincipal& f) -> QWidget* {
            if (control == "carta")
                return f.ImFicha[2];
            for (QWidget* w : f.Teclas().OrdenFoco())
                if (Parada(f, w) == control)
                    return w;
            return nullptr;
        };
        const auto foto = [](Mesa& m) {
            return QList<int>{int(m->Juego().EstadoActual()), m->Juego().VolteoManual(), m->Juego().NumeroCartas(),
                              m->Juego().Levantadas(), m->Juego().FichaAnterior(), m->LBVoltear->isVisible(),
                              m->NumFichas(), m->Juego().Vistas()};
        };

        Mesa conClic;
        preparar(conClic);
        QWidget* objetivo = buscar(*conClic);
        QVERIFY(objetivo && objetivo->isVisible());
        const QPoint centro = objetivo->rect().center();
        QTest::mousePress(objetivo, Qt::LeftButton, mods, centro);
        QTest::mouseRelease(objetivo, Qt::LeftButton, mods, centro);

        Mesa conTecla;
        Activar(*conTecla);
        preparar(conTecla);
        QWidget* enfocado = buscar(*conTecla);
        enfocado->setFocus();
        QCOMPARE(QApplication::focusWidget(), enfocado);
        Tecla(enfocado, Qt::Key_Return, mods);
        QCOMPARE(foto(conTecla), foto(conClic));
        QVERIFY(foto(conTecla) != [&] { Mesa sin; preparar(sin); return foto(sin); }());
    }

    // Enter on the count opens the editor with the keys in it, the digits
    // and Enter set the count, and the keys come back to the count.
    void introEnElNumero()
    {
        Mesa m;
        Activar(*m);
        m->LBNum->setFocus();
        Tecla(m->LBNum, Qt::Key_Enter);
        QVERIFY(m->TB()->isVisible());
        QCOMPARE(QApplication::focusWidget(), m->TB());
        QTest::keyClicks(m->TB(), "8");
        Tecla(m->TB(), Qt::Key_Return);
        QVERIFY(!m->TB()->isVisible());
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("8"));
        QCOMPARE(Parada(*m, QApplication::focusWidget()), QStringLiteral("numero"));
        // With the mouse the editor takes the keys too, so what is typed
        // goes into it, and it says what it wants.
        DosClics(m->LBNum, Rapido);
        QVERIFY(m->TB()->isVisible());
        QCOMPARE(QApplication::focusWidget(), m->TB());
        QCOMPARE(AnuncioDe(m->TB()), QStringLiteral("Escribe un número par de 4 a 50 y pulsa Intro; Escape lo deja en 8"));
        QTest::keyClicks(m->TB(), "12");
        Tecla(m->TB(), Qt::Key_Return);
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("12"));
    }

    // Escape closes the editor whatever it holds and keeps the count it
    // had: a box opened by mistake shuts nobody in.
    void escapeEnElEditor_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::newRow("empty") << "";
        QTest::newRow("a valid count typed") << "12";
        QTest::newRow("an odd count, selected by Enter") << "7\n";
    }

    void escapeEnElEditor()
    {
        QFETCH(QString, escrito);
        Mesa m;
        Activar(*m);
        m->LBNum->setFocus();
        Tecla(m->LBNum, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), m->TB());
        QVERIFY(!m->ImMenu[0]->isVisible());
        for (const QChar c : escrito) {
            if (c == QLatin1Char('\n'))
                Tecla(m->TB(), Qt::Key_Return);
            else
                QTest::keyClick(m->TB(), c.toLatin1());
        }
        QVERIFY(m->TB()->isVisible());
        Tecla(m->TB(), Qt::Key_Escape);
        QVERIFY(!m->TB()->isVisible());
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("16"));
        QCOMPARE(Parada(*m, QApplication::focusWidget()), QStringLiteral("numero"));
        QVERIFY(m->ImMenu[0]->isVisible() && m->ImUpDown[0]->isVisible() && m->ImAcercade->isVisible());
        QVERIFY(m->Juego().Detenido() && !m->Juego().EditorAbierto());
    }

    // Enter on the clock opens the hall of fame on its first row; Escape
    // closes it and the keys come back to the clock.
    void introEnElRelojYEscape()
    {
        Mesa m;
        Activar(*m);
        m->LBTempo->setFocus();
        QString primera;
        const bool visto = ConModal<FormRecords>([&] { Tecla(m->LBTempo, Qt::Key_Return); }, [&](FormRecords& s) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.LBNum[1]));
            Tecla(s.LBNum[1], Qt::Key_Down);
            QCOMPARE(s.FilaEnFoco(), int16_t(2));
            Tecla(s.LBNum[2], Qt::Key_Up);
            Tecla(s.LBNum[1], Qt::Key_Up);
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            // Tab reaches the arrow and the close icon, then the rows again.
            Tecla(s.LBNum[1], Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.ImFlechas[1]));
            Tecla(s.ImFlechas[1], Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.ImCerrar));
            Tecla(s.ImCerrar, Qt::Key_Tab);
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            // Enter on the arrow turns the page, the keys on its first row.
            s.ImFlechas[1]->setFocus();
            Tecla(s.ImFlechas[1], Qt::Key_Return);
            QVERIFY(s.ImFlechas[0]->isVisible());
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            primera = s.LBNum[1]->Caption();
            Tecla(s.LBNum[1], Qt::Key_Escape);
            QVERIFY(!s.isVisible());
        });
        QVERIFY(visto);
        QCOMPARE(primera, QStringLiteral("30"));
        QCOMPARE(m->focusWidget(), static_cast<QWidget*>(m->LBTempo));
        // Enter on a row is its double click: the count is chosen.
        ConModal<FormRecords>([&] { Tecla(m->LBTempo, Qt::Key_Return); }, [&](FormRecords& s) {
            QTRY_VERIFY(s.FilaEnFoco() == 1);
            Tecla(s.LBNum[1], Qt::Key_Down);
            Tecla(s.LBNum[2], Qt::Key_Return);
            QVERIFY(!s.isVisible());
        });
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("6"));
    }

    void escape_data()
    {
        QTest::addColumn<QString>("ventana");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("acerca de") << "acercade" << true;
        QTest::newRow("salón, récord, caja de nombre") << "nombre" << true;
        QTest::newRow("salón, récord guardado") << "guardado" << true;
    }

    // Escape in the hall of fame's record mode: with the name box showing
    // it drops the name as the box always did; once stored, it closes.
    void escape()
    {
        QFETCH(QString, ventana);
        QFETCH(bool, cierra);
        Mesa m;
        Activar(*m);
        if (ventana == "acercade") {
            const bool visto = ConModal<FormAcercade>([&] { m->ImAcercade_Click(); }, [&](FormAcercade& a) {
                QTest::keyClick(a.windowHandle(), Qt::Key_Return);
                QVERIFY(a.isVisible());
                QTest::keyClick(a.windowHandle(), Qt::Key_Escape);
                QCOMPARE(!a.isVisible(), cierra);
            });
            QVERIFY(visto);
            return;
        }
        m->Fama().Records[0].Tiempo = QStringLiteral("99h 00m 00s 00");
        const bool visto = ConModal<FormRecords>([&] { m.Jugar(4); m.Resolver(); }, [&](FormRecords& s) {
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.TB));
            if (ventana == "guardado") {
                QTest::keyClicks(s.TB, QStringLiteral("Eva"));
                Tecla(s.TB, Qt::Key_Return);
                QCOMPARE(s.FilaEnFoco(), s.FilaRecord());
                Tecla(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                Tecla(s.TB, Qt::Key_Escape);
            }
            QCOMPARE(!s.isVisible(), cierra);
        });
        QVERIFY(visto);
        QCOMPARE(m->Fama().Records[0].Nombre == QStringLiteral("Eva"), ventana == "guardado");
        // Back in the game after a record: on Stop.
        QCOMPARE(Parada(*m, m->focusWidget()), QStringLiteral("detener"));
    }

    // Where the keys go after each event of a game.
    void focoTrasCadaEvento()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("jugar"));
        Tecla(f.ImMenu[0], Qt::Key_Return);
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("carta1"));
        Tecla(f.ImFicha[1], Qt::Key_Right);
        // Pause: to Play; Play: back where the player was.
        f.ImMenu[1]->setFocus();
        Tecla(f.ImMenu[1], Qt::Key_Return);
        QVERIFY(f.Juego().Pausado());
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("jugar"));
        Tecla(f.ImMenu[0], Qt::Key_Return);
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("pausar"));
        // Paused from a card with the mouse, resumed: back on that card.
        f.Teclas().EnfocarFicha(2);
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("carta2"));
        // A control hidden while it has the keys hands them to the next one.
        f.ImMenu[1]->setFocus();
        f.ImMenu[1]->hide();
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("detener"));
        f.ImMenu[1]->show();
        // The last pair: to Stop. Stop: to Play.
        m.Resolver();
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("detener"));
        Tecla(f.ImMenu[2], Qt::Key_Return);
        QVERIFY(f.Juego().Detenido());
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("jugar"));
        // "siguiente" pressed with Enter turns the pair back and goes.
        Tecla(f.ImMenu[0], Qt::Key_Return, Qt::ShiftModifier);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.NoPareja(1)));
        f.LBVoltear->setFocus();
        Tecla(f.LBVoltear, Qt::Key_Return);
        QCOMPARE(int(f.Juego().CartaEn(1).cara), int(Cara::Abajo));
        QVERIFY(!f.LBVoltear->isVisible());
        // Back on the card the player left for "siguiente".
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("carta1"));
    }

    // What a screen reader is told, as the messages on the focused control:
    // the pair, the turn-back, the end with the time; the clock's name holds
    // the exact time once paused.
    void anuncios()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        Oyente oido;
        QStringList& dichos = oido.dichos;
        m.Jugar(4);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.NoPareja(1)));
        f.TmrVoltear_Timer();
        f.TmrVoltear_Timer();
        QCOMPARE(dichos, (QStringList{FotoDicha(m, 1), FotoDicha(m, m.NoPareja(1)) + " distinta", "Boca abajo"}));
        m.ahora += std::chrono::milliseconds(65420);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.Pareja(1)));
        QCOMPARE(dichos.last(), QStringLiteral("Pareja"));
        // Told as a change, the message is not left in the description to
        // be read again with the control.
        QCOMPARE(AnuncioDe(QApplication::focusWidget()), QString());
        // One read with a control that took the focus leaves with the focus.
        f.ImMenu[1]->setFocus();
        Tecla(f.ImMenu[1], Qt::Key_Return);
        QCOMPARE(AnuncioDe(f.ImMenu[0]), QStringLiteral("Pausado"));
        f.ImMenu[2]->setFocus();
        QCOMPARE(AnuncioDe(f.ImMenu[0]), QString());
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        f.ImMenu[1]->setFocus();
        // Paused, the clock's name is the exact time played.
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        QCOMPARE(QAccessible::queryAccessibleInterface(f.LBTempo)->text(QAccessible::Name),
                 QStringLiteral("Tiempo: 1 minuto 5,42 segundos"));
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        f.Teclas().EnfocarFicha(1);
        m.Resolver();
        // Read with Stop, which takes the keys: said once, not told again.
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("detener"));
        QVERIFY(AnuncioDe(f.ImMenu[2]).endsWith(QStringLiteral("Fin de la partida: 1 minuto 5,42 segundos, Vistas 3")));
        QVERIFY(!dichos.last().contains(QStringLiteral("Fin")));
    }

    // A count changed from a focused arrow is said; changed from elsewhere
    // (the mouse, with the focus on Play), it is not.
    void numeroAnunciado()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        Oyente oido;
        QStringList& dichos = oido.dichos;
        f.ImMenu[0]->setFocus();
        f.ImUpDown_Click(1);
        QCOMPARE(dichos, QStringList{});
        f.ImUpDown[1]->setFocus();
        f.ImUpDown_Click(1);
        f.ImUpDown_Click(0);
        f.ImUpDown_Click(0);
        QCOMPARE(dichos, (QStringList{"Número de cartas: 12", "Número de cartas: 14", "Número de cartas: 16"}));
        // Held down, the arrow repeats, and each step is said.
        f.ImUpDown_MouseDown(0, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            f.tmrFlechas_Timer();
        f.ImUpDown_MouseUp(0);
        QCOMPARE(dichos.last(), QStringLiteral("Número de cartas: 18"));
    }

    // The end of a game is said once, the result first. Without a record it
    // is read with Stop, which takes the keys. With one, nothing is said on
    // the game, whose queued speech the opening hall of fame would cut: its
    // name, read first as it opens, tells the record, then the name box
    // what to do; a record dropped with Escape is told back on the game.
    void loDichoAlTerminar_data()
    {
        QTest::addColumn<bool>("record");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("dicho");
        QTest::newRow("no record") << false << 0 << QStringList{"Fin de la partida: 0,00 segundos, Vistas 2"};
        QTest::newRow("record, name stored")
            << true << int(Qt::Key_Return) << QStringList{"Récord en 0,00 segundos", "Tu nombre", "Anónimo"};
        QTest::newRow("record dropped") << true << int(Qt::Key_Escape)
                                        << QStringList{"Récord en 0,00 segundos", "Tu nombre", "Anónimo", "Récord descartado"};
    }
    void loDichoAlTerminar()
    {
        QFETCH(bool, record);
        QFETCH(int, tecla);
        QFETCH(QStringList, dicho);
        Mesa m;
        Activar(*m);
        m->Fama().Records[0].Tiempo = record ? QStringLiteral("99h 00m 00s 00") : QStringLiteral("00h 00m 00s 00");
        m.Jugar(4);
        // Every pair but the last, and the first card of that.
        for (int i = 2; i <= 4; ++i)
            if (!m.Encontrada(i) && m.Pareja(i) != 1) {
                m->ImFicha_Click(int16_t(i));
                m->ImFicha_Click(int16_t(m.Pareja(i)));
            }
        m->ImFicha_Click(1);
        const auto ultima = int16_t(m.Pareja(1));
        m->Teclas().EnfocarFicha(ultima);
        Oyente oido;
        QStringList todo;
        // What the game said: told as changes, or read with the control
        // that took the keys.
        const auto enElJuego = [&] {
            QStringList d = oido.dichos;
            oido.dichos.clear();
            const QString leido = AnuncioDe(m->focusWidget());
            if (!leido.isEmpty() && !d.contains(leido))
                d << leido;
            return d;
        };
        const bool visto = ConModal<FormRecords>([&] {
            m->ImFicha_Click(ultima);
            m.Comprobado();
        }, [&](FormRecords& s) {
            todo << enElJuego();
            // As the window takes the keys: its name, then the focused
            // control's name, text and description.
            QAccessibleInterface* ventana = QAccessible::queryAccessibleInterface(&s);
            QAccessibleInterface* foco = QAccessible::queryAccessibleInterface(s.focusWidget());
            for (const QString& t : {ventana->text(QAccessible::Name), foco->text(QAccessible::Name),
                                     foco->text(QAccessible::Value), foco->text(QAccessible::Description)})
                if (!t.isEmpty())
                    todo << t;
            Tecla(s.TB, Qt::Key(tecla));
        });
        QCOMPARE(visto, record);
        todo << enElJuego();
        QCOMPARE(todo, dicho);
        QCOMPARE(Parada(*m, m->focusWidget()), QStringLiteral("detener"));
    }

    // The ring shows round the focused control only while the last input
    // was a key, in a colour no frame uses.
    void anillo()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        m.Jugar(4);
        auto* anillo = f.findChild<AnilloFoco*>();
        QVERIFY(anillo);
        // A click first: no ring.
        QTest::mouseClick(f.ImFicha[4], Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!anillo->isVisible());
        QVERIFY(!UltimaEntradaTeclado());
        Tecla(QApplication::focusWidget(), Qt::Key_Right);
        QVERIFY(UltimaEntradaTeclado());
        QTRY_VERIFY(anillo->isVisible());
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("carta2"));
        // Round card 2's frame, outside it.
        const QRect marco = f.Shficha[2]->geometry();
        QCOMPARE(anillo->geometry(), marco.adjusted(-AnilloGrosor, -AnilloGrosor, AnilloGrosor, AnilloGrosor));
        const QImage imagen = f.grab().toImage();
        const QColor verde = ColorDesdeBGR(AnilloColor, f.palette());
        for (int d = 1; d <= AnilloGrosor; ++d)
            QCOMPARE(imagen.pixelColor(marco.center().x(), marco.top() - d), verde);
        for (uint32_t marcoColor : {Blanco, AzulClaro, RojoClaro, Amarillo})
            QVERIFY(ColorDesdeBGR(marcoColor, f.palette()) != verde);
        // A click hides it and leaves the keys where they were.
        QTest::mouseClick(f.ImFicha[3], Qt::LeftButton);
        QTRY_VERIFY(!anillo->isVisible());
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("carta2"));
    }

    void teclaDeEstado_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("frase");
        QTest::newRow("detenido") << "detenido" << "Sin partida, 16 cartas.";
        QTest::newRow("repartido") << "repartido" << "0 segundos. Vistas 0. 0 parejas, faltan 8.";
        QTest::newRow("jugando") << "jugando" << "1 minuto 5 segundos. Vistas 1. 1 pareja, faltan 7.";
        QTest::newRow("pausado") << "pausado" << "1 minuto 5 segundos. Vistas 1. 1 pareja, faltan 7. En pausa.";
        QTest::newRow("manual") << "manual" << "1 minuto 5 segundos. Vistas 1. 1 pareja, faltan 7. Vuelta manual.";
        QTest::newRow("manual, siguiente")
            << "siguiente" << "1 minuto 5 segundos. Vistas 2. 1 pareja, faltan 7. Vuelta manual. Pulsa siguiente, tecla S.";
        QTest::newRow("terminado") << "terminado" << "Partida terminada: 1 hora 1 minuto 5,42 segundos, Vistas 8.";
    }

    // The state key says the time, Vistas, the pairs and the mode at once,
    // on the board and on every control of the window, in every state.
    void teclaDeEstado()
    {
        QFETCH(QString, estado);
        QFETCH(QString, frase);
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        if (estado != "detenido")
            m.Jugar(16, estado == "manual" || estado == "siguiente" ? Qt::ShiftModifier : Qt::NoModifier);
        if (estado != "detenido" && estado != "repartido") {
            f.ImFicha_Click(1);
            m.ahora += std::chrono::milliseconds(65420);
            f.ImFicha_Click(int16_t(m.Pareja(1)));
        }
        if (estado == "siguiente") {
            // Two cards still face down that do not match.
            int a = 2;
            while (m.Encontrada(a))
                ++a;
            int b = a + 1;
            while (m.Encontrada(b) || m.EsPareja(a, b))
                ++b;
            f.ImFicha_Click(int16_t(a));
            f.ImFicha_Click(int16_t(b));
        }
        if (estado == "pausado")
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        if (estado == "terminado") {
            m.ahora += std::chrono::hours(1);
            m.Resolver();
        }
        int probados = 0;
        for (QWidget* w : f.Teclas().OrdenFoco()) {
            if (!w->isVisible())
                continue;
            w->setFocus();
            ++probados;
            QCOMPARE(Oir(f, [&] { Tecla(w, Qt::Key_T); }), QStringList{frase});
            // Asked again, it is said again.
            QCOMPARE(Oir(f, [&] { Tecla(w, Qt::Key_T); }), QStringList{frase});
        }
        QVERIFY(probados >= 4);
        // In the count editor the letter is typing, not a question.
        if (estado == "detenido") {
            f.LBNum->setFocus();
            Tecla(f.LBNum, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.TB());
            QCOMPARE(Oir(f, [&] { QTest::keyClicks(f.TB(), "t"); }), QStringList{});
        }
    }

    void loDicho_data()
    {
        QTest::addColumn<QString>("suceso");
        QTest::addColumn<QStringList>("dicho");
        // {n} is the photo of card n, {p} the photo of the first card that
        // does not match card 1.
        const auto l = [](std::initializer_list<const char*> d) {
            QStringList r;
            for (const char* x : d)
                r << QString::fromUtf8(x);
            return r;
        };
        QTest::newRow("deal") << "reparto" << l({"16 cartas, 4 filas de 4"});
        QTest::newRow("deal, manual") << "reparto manual" << l({"16 cartas, 4 filas de 4. Vuelta manual"});
        QTest::newRow("first card") << "primera" << l({"{1}"});
        QTest::newRow("pair") << "pareja" << l({"Pareja"});
        QTest::newRow("failed pair") << "fallo" << l({"{p} distinta"});
        QTest::newRow("turn-back") << "vuelta" << l({"Boca abajo"});
        QTest::newRow("failed pair, manual") << "fallo manual" << l({"{p} distinta. Pulsa siguiente, tecla S"});
        QTest::newRow("S on the board") << "tecla siguiente" << l({"Boca abajo"});
        QTest::newRow("S with nothing waiting") << "siguiente sin pareja" << l({"Nada que voltear"});
        QTest::newRow("pause") << "pausa" << l({"Pausado"});
        QTest::newRow("resume") << "reanudar" << l({"Reanudada"});
        QTest::newRow("stop") << "detener" << l({"Partida detenida"});
        QTest::newRow("the end") << "fin" << l({"Fin de la partida: 0,00 segundos, Vistas 2"});
        QTest::newRow("card while paused") << "carta en pausa" << l({"En pausa"});
        QTest::newRow("card while the pair waits") << "carta en espera" << l({"Espera"});
        QTest::newRow("found card") << "carta emparejada" << l({"Ya emparejada"});
        QTest::newRow("the same card again") << "misma carta" << l({"Ya descubierta"});
        QTest::newRow("count during a game") << "numero en partida" << l({"Partida en curso"});
        QTest::newRow("clock during a game") << "reloj en partida" << l({"Partida en curso"});
    }

    // Each change is said once, in one short message, as the keys cause it.
    void loDicho()
    {
        QFETCH(QString, suceso);
        QFETCH(QStringList, dicho);
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        const bool manual = suceso.contains("manual") || suceso == "tecla siguiente";
        const int cartas = suceso == "fin" ? 4 : 16;
        if (!suceso.startsWith("reparto"))
            m.Jugar(cartas, manual ? Qt::ShiftModifier : Qt::NoModifier);
        const int otra = suceso.startsWith("reparto") ? 0 : m.NoPareja(1);
        const auto enter = [&](int i) {
            f.Teclas().EnfocarFicha(int16_t(i));
            Tecla(f.ImFicha[i], Qt::Key_Return);
        };
        if (suceso == "pareja" || suceso == "fallo" || suceso == "fallo manual" || suceso == "vuelta" ||
            suceso == "tecla siguiente" || suceso == "carta en espera" || suceso == "misma carta")
            enter(1);
        if (suceso == "vuelta" || suceso == "tecla siguiente" || suceso == "carta en espera")
            enter(otra);
        if (suceso == "carta emparejada") {
            enter(1);
            enter(m.Pareja(1));
        }
        if (suceso == "fin") {
            for (int i = 2; i <= 4; ++i)
                if (!m.Encontrada(i) && m.Pareja(i) != 1) {
                    enter(i);
                    enter(m.Pareja(i));
                }
            enter(1);
        }
        if (suceso == "pausa" || suceso == "carta en pausa" || suceso == "reanudar")
            f.ImMenu[1]->setFocus();
        if (suceso == "carta en pausa" || suceso == "reanudar")
            Tecla(f.ImMenu[1], Qt::Key_Return);
        if (suceso == "detener")
            f.ImMenu[2]->setFocus();

        const QStringList oido = Oir(f, [&] {
            if (suceso == "reparto" || suceso == "reparto manual")
                Tecla(f.ImMenu[0], Qt::Key_Return, manual ? Qt::ShiftModifier : Qt::NoModifier);
            else if (suceso == "primera" || suceso == "misma carta")
                enter(1);
            else if (suceso == "pareja" || suceso == "fin")
                enter(m.Pareja(1));
            else if (suceso == "fallo" || suceso == "fallo manual")
                enter(otra);
            else if (suceso == "vuelta") {
                f.TmrVoltear_Timer();
                f.TmrVoltear_Timer();
            } else if (suceso == "tecla siguiente" || suceso == "siguiente sin pareja")
                Tecla(QApplication::focusWidget(), Qt::Key_S);
            else if (suceso == "pausa" || suceso == "detener")
                Tecla(QApplication::focusWidget(), Qt::Key_Return);
            else if (suceso == "reanudar")
                Tecla(f.ImMenu[0], Qt::Key_Return);
            else if (suceso == "carta en pausa" || suceso == "carta en espera")
                f.ImFicha_Click(1);
            else if (suceso == "carta emparejada")
                enter(1);
            else if (suceso == "numero en partida") {
                f.LBNum->setFocus();
                Tecla(f.LBNum, Qt::Key_Return);
            } else if (suceso == "reloj en partida") {
                f.LBTempo->setFocus();
                Tecla(f.LBTempo, Qt::Key_Return);
            }
        });
        for (QString& d : dicho)
            d.replace(QStringLiteral("{1}"), FotoDicha(m, 1)).replace(QStringLiteral("{p}"), FotoDicha(m, otra));
        QCOMPARE(oido, dicho);
    }

    // Play's keys are heard with it at the first arrival of the focus. At a
    // later arrival they are held back while a reader says the control, and
    // are there again for a reader that asks ("where am I"), which is told
    // so. In a pause Play resumes, and says so.
    void ayudaDeJugar()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        Imagen* jugar = f.ImMenu[0];
        const auto descripcion = [&] {
            return QAccessible::queryAccessibleInterface(jugar)->text(QAccessible::Description);
        };
        const QString teclas = "Teclas: T estado, N y P carta boca abajo, M mesa, S siguiente";
        const QString ayuda = "Con Mayúsculas, vuelta manual. " + teclas;
        QCOMPARE(QApplication::focusWidget(), jugar);
        QCOMPARE(descripcion(), ayuda);
        for (int vez = 0; vez < 2; ++vez) {
            Tecla(jugar, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != jugar);
            Tecla(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), jugar);
            QCOMPARE(descripcion(), QString());
            Oyente oido;
            jugar->SoltarDescripcion();
            QCOMPARE(oido.dichos.size(), 1);
            QCOMPARE(descripcion(), ayuda);
        }
        // Paused: the pause is said with Play, then its keys are held back
        // like any later arrival's.
        m.Jugar(16);
        f.ImMenu[1]->setFocus();
        Tecla(f.ImMenu[1], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), jugar);
        QCOMPARE(descripcion(), QStringLiteral("Pausado"));
        Tecla(jugar, Qt::Key_Tab);
        Tecla(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(descripcion(), QString());
        jugar->SoltarDescripcion();
        QCOMPARE(descripcion(), "Reanuda la partida: con Mayúsculas, con vuelta manual; sin ellas, automática. " + teclas);
        // Resumed and stopped: the keys for a new deal again.
        Tecla(jugar, Qt::Key_Return);
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QCOMPARE(QApplication::focusWidget(), jugar);
        Tecla(jugar, Qt::Key_Tab);
        Tecla(QApplication::focusWidget(), Qt::Key_Backtab);
        jugar->SoltarDescripcion();
        QCOMPARE(descripcion(), ayuda);
    }

    // The count box is built once the keys reach the count, ahead of the
    // Enter that opens it: building it tells readers of its caret, and told
    // as it opens, that notice would stand in for its arrival. Built empty,
    // its first opening clears nothing, as every later one.
    void cajaHechaAntesDeAbrir()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        QVERIFY(!f.ControlDe(Pieza::TB));
        f.LBNum->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(f.ControlDe(Pieza::TB));
        QCOMPARE(f.TB()->text(), QString());
        Tecla(f.LBNum, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.TB());
    }

    void parejaFallida_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("automatic") << false;
        QTest::newRow("manual") << true;
    }

    // A failed pair is said on its second card, with the photo, so no key
    // is spent in the wait to learn it; each input says its own, in order.
    // In manual mode the way to turn it back is said once "siguiente"
    // appears, not again when a new failed pair takes the waiting one's
    // place and turns that one down.
    void parejaFallida()
    {
        QFETCH(bool, manual);
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        m.Jugar(16, manual ? Qt::ShiftModifier : Qt::NoModifier);
        const int a = 1, b = m.NoPareja(a);
        const int c = m.Otra({a, b}), d = m.Otra({a, b, c});
        QVERIFY(b > 0 && c > 0 && d > 0);
        const auto enter = [&](int i) {
            f.Teclas().EnfocarFicha(int16_t(i));
            return Oir(f, [&] { Tecla(f.ImFicha[i], Qt::Key_Return); });
        };
        const QString pulsa = QStringLiteral("Pulsa siguiente, tecla S");
        QCOMPARE(enter(a), QStringList{FotoDicha(m, a)});
        QCOMPARE(enter(b), QStringList{FotoDicha(m, b) + " distinta" + (manual ? ". " + pulsa : QString())});
        if (!manual) {
            QCOMPARE(enter(c), QStringList{"Espera"});
            QCOMPARE(Oir(f, [&] { f.TmrVoltear_Timer(); }), QStringList{});
            QCOMPARE(Oir(f, [&] { f.TmrVoltear_Timer(); }), QStringList{"Boca abajo"});
            QCOMPARE(enter(a), QStringList{FotoDicha(m, a)});
            QCOMPARE(enter(b), QStringList{FotoDicha(m, b) + " distinta"});
            return;
        }
        QCOMPARE(enter(c), QStringList{FotoDicha(m, c)});
        QCOMPARE(enter(d), QStringList{FotoDicha(m, d) + " distinta. Boca abajo"});
        QCOMPARE(Oir(f, [&] { Tecla(f.ImFicha[d], Qt::Key_S); }), QStringList{"Boca abajo"});
        QCOMPARE(enter(a), QStringList{FotoDicha(m, a)});
        QCOMPARE(enter(b), QStringList{FotoDicha(m, b) + " distinta. " + pulsa});
        // The state key still says what waits.
        QVERIFY(Oir(f, [&] { Tecla(f.ImFicha[b], Qt::Key_T); }).value(0).endsWith(pulsa + "."));
    }

    // Keys that go where play is: N and Shift+N to the next and previous
    // card still face down, round the board; M back to the board from any
    // control; "siguiente" from the label goes back to the card.
    void teclasDeMesa()
    {
        Mesa m;
        FormPrincipal& f = *m;
        Activar(f);
        m.Jugar(16);
        // Cards 1 and its pair found: N from card 1 skips the pair.
        const int p = m.Pareja(1);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(p));
        f.Teclas().EnfocarFicha(1);
        int esperada = 2 == p ? 3 : 2;
        Tecla(f.ImFicha[1], Qt::Key_N);
        QCOMPARE(int(f.Teclas().FichaEnFoco()), esperada);
        // Back round the board: Shift+N from the first face-down card goes to the last.
        f.Teclas().EnfocarFicha(int16_t(esperada));
        Tecla(f.ImFicha[esperada], Qt::Key_N, Qt::ShiftModifier);
        QCOMPARE(int(f.Teclas().FichaEnFoco()), p == 16 ? 15 : 16);
        // A found card passed over says only where it lies and that it is found.
        f.Teclas().EnfocarFicha(int16_t(p));
        QCOMPARE(QAccessible::queryAccessibleInterface(f.ImFicha[p])->text(QAccessible::Name),
                 QStringLiteral("fila %1, columna %2, emparejada").arg((p - 1) / 4 + 1).arg((p - 1) % 4 + 1));
        // M from the clock: back to the card the board's stop holds.
        f.LBTempo->setFocus();
        Tecla(f.LBTempo, Qt::Key_M);
        QCOMPARE(int(f.Teclas().FichaEnFoco()), p);
        // N from a control starts at that card itself, if it is face down.
        f.Teclas().EnfocarFicha(5);
        f.ImMenu[1]->setFocus();
        Tecla(f.ImMenu[1], Qt::Key_N);
        QCOMPARE(int(f.Teclas().FichaEnFoco()), 5 == p ? 6 : 5);
        // With Ctrl the letters belong to someone else.
        Tecla(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(int(f.Teclas().FichaEnFoco()), 5 == p ? 6 : 5);
        // Every card face down but none: said so, the focus stays.
        m.Resolver();
        f.ImMenu[2]->setFocus();
        QCOMPARE(Oir(f, [&] { Tecla(f.ImMenu[2], Qt::Key_N); }), QStringList{"Ninguna boca abajo"});
        QCOMPARE(Parada(f, QApplication::focusWidget()), QStringLiteral("detener"));
        // No board: M and N say so.
        Tecla(f.ImMenu[2], Qt::Key_Return);
        QCOMPARE(Oir(f, [&] { Tecla(QApplication::focusWidget(), Qt::Key_M); }), QStringList{"Sin cartas"});
    }

    // The hall of fame says where the keys are: row and page, the edges,
    // Home and End, PageUp and PageDown; a count picked is confirmed back
    // in the game.
    void salonDiceDondeEsta()
    {
        Mesa m;
        Activar(*m);
        m->LBTempo->setFocus();
        const auto descripcion = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        const bool visto = ConModal<FormRecords>([&] { Tecla(m->LBTempo, Qt::Key_Return); }, [&](FormRecords& s) {
            QTRY_COMPARE(s.FilaEnFoco(), int16_t(1));
            const int filas = s.Filas();
            QVERIFY(filas >= 2);
            QCOMPARE(descripcion(s.LBNum[1]), QStringLiteral("fila 1 de %1, página 1 de 2").arg(filas));
            QCOMPARE(descripcion(s.LBNum[2]), QStringLiteral("fila 2 de %1").arg(filas));
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[1], Qt::Key_Up); }), QStringList{"Primera fila"});
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[1], Qt::Key_Home); }), QStringList{"Primera fila"});
            Tecla(s.LBNum[1], Qt::Key_End);
            QCOMPARE(int(s.FilaEnFoco()), filas);
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[filas], Qt::Key_Down); }), QStringList{"Última fila"});
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[filas], Qt::Key_End); }), QStringList{"Última fila"});
            QCOMPARE(int(s.FilaEnFoco()), filas);
            Tecla(s.LBNum[filas], Qt::Key_Home);
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[1], Qt::Key_PageUp); }), QStringList{"Primera página"});
            // From the close icon too, the page turns and the keys land on its first row.
            s.ImCerrar->setFocus();
            Tecla(s.ImCerrar, Qt::Key_PageDown);
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            QCOMPARE(s.LBNum[1]->Caption(), QStringLiteral("30"));
            QCOMPARE(descripcion(s.LBNum[1]), QStringLiteral("fila 1 de %1, página 2 de 2").arg(s.Filas()));
            QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[1], Qt::Key_PageDown); }), QStringList{"Última página"});
            Tecla(s.LBNum[1], Qt::Key_PageUp);
            QCOMPARE(s.LBNum[1]->Caption(), QStringLiteral("4"));
            Tecla(s.LBNum[1], Qt::Key_Down);
            Tecla(s.LBNum[2], Qt::Key_Down);
            Tecla(s.LBNum[3], Qt::Key_Return);
            QVERIFY(!s.isVisible());
        });
        QVERIFY(visto);
        QCOMPARE(m->LBNum->Caption(), QStringLiteral("8"));
        QCOMPARE(AnuncioDe(m->LBTempo), QStringLiteral("Elegidas 8 cartas"));
    }

    // A record's page is the only one on view: its rows promise no other,
    // and the page keys say there is none.
    void salonDeUnRecordNoPrometeOtraPagina()
    {
        Mesa m;
        Activar(*m);
        m->Fama().Records[0].Tiempo = QStringLiteral("99h 00m 00s 00");
        const auto descripcion = [](QWidget* w) {
            return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Description);
        };
        const bool visto = ConModal<FormRecords>([&] { m.Jugar(4); m.Resolver(); }, [&](FormRecords& s) {
            QVERIFY(s.ImFlechas[0]->isHidden() && s.ImFlechas[1]->isHidden());
            QCOMPARE(descripcion(s.LBNum[1]), QStringLiteral("fila 1 de %1").arg(s.Filas()));
            Tecla(s.TB, Qt::Key_Return);
            QCOMPARE(s.FilaEnFoco(), int16_t(1));
            for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_PageUp})
                QCOMPARE(Oir(*m, [&] { Tecla(s.LBNum[1], k); }), QStringList{"Sin más páginas"});
            QCOMPARE(s.LBNum[1]->Caption(), QStringLiteral("4"));
        });
        QVERIFY(visto);
    }

    // The about card's words, a picture, are there for a screen reader.
    void acercaDeSeLee()
    {
        Mesa m;
        Activar(*m);
        QString leido;
        const bool visto = ConModal<FormAcercade>([&] { m->ImAcercade_Click(); }, [&](FormAcercade& a) {
            leido = QAccessible::queryAccessibleInterface(&a)->text(QAccessible::Description);
        });
        QVERIFY(visto);
        QCOMPARE(leido, QStringLiteral("Tolvin Juegos. Equipo Tolvin. Juegos de escritorio para Linux. Hecho con C++ y "
                                       "Qt. Tolvin. v2.0.0"));
    }
};

QTEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
