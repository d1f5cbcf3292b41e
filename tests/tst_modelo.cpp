// The rules of a game on the model alone: moves in, states and events out.
#include "apoyo/mesa_modelo.h"
#include "game/partida.h"

#include <QTest>

#include <chrono>
#include <map>

using namespace std::chrono_literals;

// Plays games on the model with no window, timer or real clock. MesaModelo holds the game as p,
// the events it has told and the time in ahora, which moves only when a test adds to it. A test
// deals with Jugar, acts through clicks, menu presses and ticks, then compares the events told,
// written out by Texto, and the state left behind. Tomar hands over the events gathered so far and
// empties the list, so each comparison sees only what came after the one before; tests that skip
// some events clear the list themselves.
Q_DECLARE_METATYPE(Estado)

namespace {

// Writes the events as one string, so a single comparison checks their kinds, numbers and order,
// and a failure prints both sequences. A pair completed by card 9 after card 1 reads
// "ParejaEncontrada(9,1)", while a failed one keeps the order of play, "ParejaEnEspera(1,9)".
// Terminada shows only its views; tests of the final time read the event itself.
QString Texto(const std::vector<Evento>& eventos)
{
    QStringList l;
    // Each event as its kind and up to two numbers, -1 where it has none;
    // a found pair names the card that completed it first.
    const auto texto = [](const char* tipo, int a = -1, int b = -1) {
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(tipo)).arg(a).arg(b);
    };
    // The visitor has a branch for each kind of event, so a kind added to Evento without one here
    // stops the build instead of going unchecked.
    for (const Evento& e : eventos)
        l << std::visit(Segun{
                            [&](const Repartidas& r) { return texto("Repartidas", r.cartas); },
                            [&](const Quitadas&) { return texto("Quitadas"); },
                            [&](const CartaLevantada& c) { return texto("CartaLevantada", c.carta); },
                            [&](const ParejaEncontrada& p) { return texto("ParejaEncontrada", p.segunda, p.primera); },
                            [&](const CartaVuelta& c) { return texto("CartaVuelta", c.carta); },
                            [&](const ParejaEnEspera& p) { return texto("ParejaEnEspera", p.primera, p.segunda); },
                            [&](const EsperaTerminada&) { return texto("EsperaTerminada"); },
                            [&](const VistasCambiadas& v) { return texto("VistasCambiadas", v.vistas); },
                            [&](const EstadoCambiado&) { return texto("EstadoCambiado"); },
                            [&](const Terminada& t) { return texto("Terminada", t.vistas); },
                            [&](const NumeroCambiado& n) { return texto("NumeroCambiado", n.cartas); },
                        },
                        e);
    return l.join(' ');
}

using Mesa = MesaModelo;

} // namespace

class TstModelo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reparto_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("cartas");
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("16") << 16 << 16;
        QTest::newRow("50") << 50 << 50;
        // An odd number cannot be split into pairs. The deal still takes place and is told as
        // "Repartidas(0,-1)", and the state becomes Repartido with no cards on the table.
        QTest::newRow("odd: empty board") << 7 << 0;
    }
    void reparto()
    {
        QFETCH(int, n);
        QFETCH(int, cartas);
        Mesa m;
        m.p.ElegirNumero(int16_t(n));
        // Choosing a number tells NumeroCambiado, which is dropped here so that only the events of
        // the deal are compared.
        m.eventos.clear();
        // The plain numbers 0, 1 and 2 are play, pause and stop throughout these tests. The second
        // argument asks for manual turning, and the model takes it on a press of play.
        m.p.PulsarMenu(0, false);
        QCOMPARE(Texto(m.Tomar()), QString("Repartidas(%1,-1) EstadoCambiado(-1,-1)").arg(cartas));
        QCOMPARE(int(m.p.NumFichas()), cartas);
        QCOMPARE(m.p.EstadoActual(), Estado::Repartido);
        std::map<int, int> veces;
        // Cards count from 1, not 0. Counting by photo proves the pairing: 16 cards must show 8
        // different photos, twice each. With no cards the map stays empty and 0 equals 0 / 2.
        for (int k = 1; k <= cartas; ++k) {
            QCOMPARE(m.p.CartaEn(int16_t(k)).cara, Cara::Abajo);
            const int foto = m.p.CartaEn(int16_t(k)).foto;
            QVERIFY(foto >= 1 && foto <= 50);
            ++veces[foto];
        }
        QCOMPARE(int(veces.size()), cartas / 2);
        for (const auto& [foto, cuantas] : veces)
            QCOMPARE(cuantas, 2);
    }

    void asociadas()
    {
        // Photos 1..4 and 5..8 pair by group.
        Mesa m({0, 1, 2, 3, 4, 1, 2, 3, 4});
        m.p.ParejasAsociadas = true;
        m.Jugar(8);
        std::map<int, int> veces;
        for (int k = 1; k <= 8; ++k)
            ++veces[m.p.CartaEn(int16_t(k)).foto];
        // Eight cards show eight different photos, so no pair could be found by equal photos.
        // Finishing in 4 views shows that the groups decide, in the model and in the helper that
        // solves the board.
        QCOMPARE(int(veces.size()), 8);
        m.Resolver();
        QCOMPARE(m.p.EstadoActual(), Estado::Terminado);
        QCOMPARE(int(m.p.Vistas()), 4);
    }

    // Each guard in turn: the click changes nothing and tells nothing,
    // except that the first accepted click starts the clock.
    void clicsIgnorados_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("eventos");
        QTest::newRow("stopped") << "detenido" << "";
        QTest::newRow("paused") << "pausado" << "";
        QTest::newRow("pair waiting for the timer") << "esperando" << "";
        QTest::newRow("found card") << "encontrada" << "";
        QTest::newRow("same card again") << "misma" << "";
        // Stop does not forget the first card of the open turn. In the next game that card is
        // refused as the same card again, yet the click still starts the clock, hence the one
        // event and no CartaLevantada.
        QTest::newRow("after Stop, the old first card") << "tras detener" << "EstadoCambiado(-1,-1)";
        QTest::newRow("no such card") << "fuera" << "";
        QTest::newRow("after the end") << "terminada" << "";
    }
    void clicsIgnorados()
    {
        QFETCH(QString, caso);
        QFETCH(QString, eventos);
        Mesa m;
        // Card 1 is the one clicked unless a branch picks another. Each branch brings the game to
        // the point where a single guard refuses the click.
        int carta = 1;
        if (caso != "detenido")
            m.Jugar(caso == "terminada" ? 4 : 16);
        if (caso == "pausado") {
            m.p.PulsarMenu(1, false);
        } else if (caso == "esperando") {
            // Two cards that do not match are up and the timer is armed. The card then clicked is
            // the face-down partner of card 1, which would be accepted but for the wait.
            m.Clic(1);
            m.Clic(m.Otra({1}));
            carta = m.Pareja(1);
        } else if (caso == "encontrada") {
            m.Clic(1);
            m.Clic(m.Pareja(1));
        } else if (caso == "misma") {
            m.Clic(1);
        } else if (caso == "tras detener") {
            m.Clic(3);
            m.p.PulsarMenu(2, false);
            m.Jugar(16);
            carta = 3;
        } else if (caso == "fuera") {
            // One card is already up, so a number past the 16 dealt would complete a turn if it
            // were let through.
            m.Clic(1);
            carta = 17;
        } else if (caso == "terminada") {
            m.Resolver();
        }
        m.eventos.clear();
        // Taken after the setup and before the click, so the comparisons below show what the click
        // did and not what led up to it.
        const int levantadas = m.p.Levantadas(), vistas = m.p.Vistas(), anterior = m.p.FichaAnterior();
        m.Clic(carta);
        QCOMPARE(Texto(m.Tomar()), eventos);
        QCOMPARE(int(m.p.Levantadas()), levantadas);
        QCOMPARE(int(m.p.Vistas()), vistas);
        QCOMPARE(int(m.p.FichaAnterior()), anterior);
    }

    void partidaPerfecta_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("4") << 4;
        QTest::newRow("16") << 16;
        QTest::newRow("50") << 50;
    }
    void partidaPerfecta()
    {
        QFETCH(int, n);
        Mesa m;
        m.Jugar(int16_t(n));
        // The deal leaves the state at Repartido. The clock starts with the first card, which is
        // why the first click tells EstadoCambiado before CartaLevantada.
        QVERIFY(!m.p.RelojEnMarcha()); // Play alone does not start the clock
        m.Clic(1);
        QCOMPARE(Texto(m.Tomar()), QString("EstadoCambiado(-1,-1) CartaLevantada(1,-1)"));
        QCOMPARE(m.p.EstadoActual(), Estado::Jugando);
        const int pareja = m.Pareja(1);
        m.Clic(pareja);
        QCOMPARE(Texto(m.Tomar()), QString("CartaLevantada(%1,-1) ParejaEncontrada(%1,1) VistasCambiadas(1,-1)").arg(pareja));
        // 1234567890 ns are 123.456789 hundredths, and the end must report 123: the rest is cut
        // off, not rounded. The time has to pass after the first click, or it would not count as
        // played.
        m.ahora += 1234567890ns;
        m.Resolver();
        QCOMPARE(int(m.p.Vistas()), n / 2);
        QCOMPARE(int(m.p.Parejas()), n / 2);
        for (int k = 1; k <= n; ++k)
            QCOMPARE(m.p.CartaEn(int16_t(k)).cara, Cara::Encontrada);
        QCOMPARE(m.p.EstadoActual(), Estado::Terminado);
        QVERIFY(!m.p.RelojEnMarcha());
        // Terminada must be the last event of all. get_if gives null for another kind, and QVERIFY
        // leaves the test before the pointer is used.
        const auto* fin = std::get_if<Terminada>(&m.eventos.back());
        QVERIFY(fin);
        QCOMPARE(fin->centesimas, int64_t(123));
        QCOMPARE(int(fin->vistas), n / 2);
        // Time goes on; the finished clock does not.
        m.ahora += 5s;
        QCOMPARE(m.p.CentesimasJugadas(), int64_t(123));
    }

    // In automatic mode a failed pair stays up for two ticks. The first tick only counts and tells
    // nothing; the second turns the cards back, the later one first, then disarms the timer and
    // sets the count to 0.
    void parejaFallidaVuelveAlSegundoTic()
    {
        Mesa m;
        m.Jugar(16);
        const int otra = m.Otra({1});
        m.Clic(1);
        m.Clic(otra);
        // A failed turn counts as a view just as a found pair does, and the count is told after
        // the pair starts to wait.
        QCOMPARE(Texto(m.Tomar()), QString("EstadoCambiado(-1,-1) CartaLevantada(1,-1) CartaLevantada(%1,-1) "
                                           "ParejaEnEspera(1,%1) VistasCambiadas(1,-1)")
                                       .arg(otra));
        QVERIFY(m.p.VolteoArmado());
        QVERIFY(!m.p.SiguienteVisible());
        m.p.TicVoltear();
        QCOMPARE(Texto(m.Tomar()), QString());
        m.p.TicVoltear();
        QCOMPARE(Texto(m.Tomar()), QString("CartaVuelta(%1,-1) CartaVuelta(1,-1) EsperaTerminada(-1,-1)").arg(otra));
        QVERIFY(!m.p.VolteoArmado());
        QCOMPARE(int(m.p.TicsVoltear()), 0);
        QCOMPARE(m.p.CartaEn(1).cara, Cara::Abajo);
        m.p.TicVoltear(); // a stray tick does nothing
        QCOMPARE(Texto(m.Tomar()), QString());
        // Card 1 is accepted again as the first of a new turn, so turning the pair back has also
        // cleared the turn before it.
        m.Clic(1);
        QCOMPARE(int(m.p.Levantadas()), 1);
    }

    // A new failed pair while one waits in manual mode: the old pair's cards
    // that are neither found nor part of the new pair go face down at once.
    void volteoManualNuevaParejaFallida_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("four other cards") << "otras";
        QTest::newRow("new turn starts on the old second card") << "comparte";
        QTest::newRow("old card found meanwhile") << "encontrada";
    }
    void volteoManualNuevaParejaFallida()
    {
        QFETCH(QString, caso);
        Mesa m;
        // In manual mode the waiting pair does not block the table as it does under the timer:
        // "siguiente" shows, no timer is armed and other cards can be clicked.
        m.Jugar(16, true);
        const int a = 1, b = m.Otra({a});
        m.Clic(a);
        m.Clic(b);
        QVERIFY(m.p.SiguienteVisible());
        QVERIFY(!m.p.VolteoArmado());
        m.eventos.clear();
        int c = 0, d = 0;
        QString vueltas;
        // Each case sets c and d, the next failed pair, and the cards of the old one expected to
        // turn back. Otra must give a card that matches none of those listed, or the new turn
        // would find a pair instead of failing.
        if (caso == "otras") {
            c = m.Otra({a, b});
            d = m.Otra({a, b, c});
            vueltas = QString("CartaVuelta(%1,-1) CartaVuelta(%2,-1)").arg(b).arg(a);
        } else if (caso == "comparte") {
            // The old second card, still up, becomes the first of the new turn. It belongs to both
            // pairs, so only a goes down.
            c = b;
            d = m.Otra({a, b});
            vueltas = QString("CartaVuelta(%1,-1)").arg(a);
        } else {
            // Card b finds its partner while the old pair waits. It is then Encontrada and must
            // not be turned back, which leaves a alone to go down.
            m.Clic(b);
            m.Clic(m.Pareja(b));
            m.eventos.clear();
            c = m.Otra({a, b});
            d = m.Otra({a, b, c});
            vueltas = QString("CartaVuelta(%1,-1)").arg(a);
        }
        m.Clic(c);
        // Drops what the first card told. The old pair goes down only when the second card fails,
        // so the turning back must show among the events of d alone.
        m.eventos.clear();
        m.Clic(d);
        // The first arg(d) fills both %1 marks, so the order told is: d goes up, the old cards go
        // down, then c and d wait. The views are read from the model itself, as they differ by
        // case: 2, 2 and 3.
        QCOMPARE(Texto(m.Tomar()), QString("CartaLevantada(%1,-1) %2 ParejaEnEspera(%3,%1) VistasCambiadas(%4,-1)")
                                       .arg(d)
                                       .arg(vueltas)
                                       .arg(c)
                                       .arg(m.p.Vistas()));
        QCOMPARE(m.p.CartaEn(int16_t(a)).cara, Cara::Abajo);
        QCOMPARE(m.p.CartaEn(int16_t(c)).cara, Cara::Arriba);
        QCOMPARE(m.p.CartaEn(int16_t(d)).cara, Cara::Arriba);
        QCOMPARE(int(m.p.FichaVolver1()), c);
        QCOMPARE(int(m.p.FichaVolver2()), d);
        // At most one failed pair is ever up.
        int arriba = 0;
        // A bool adds 0 or 1. Found cards have the face Encontrada and are not counted, so the
        // total is 2 in the third case too.
        for (int k = 1; k <= 16; ++k)
            arriba += m.p.CartaEn(int16_t(k)).cara == Cara::Arriba;
        QCOMPARE(arriba, 2);
        m.p.PulsarSiguiente();
        QCOMPARE(Texto(m.Tomar()), QString("CartaVuelta(%1,-1) CartaVuelta(%2,-1) EsperaTerminada(-1,-1)").arg(d).arg(c));
        QVERIFY(!m.p.SiguienteVisible());
        m.p.PulsarSiguiente(); // hidden: nothing
        QCOMPARE(Texto(m.Tomar()), QString());
    }

    // The waiting pair's card played again as the first card of a turn
    // stays up when "siguiente" turns the pair back.
    void siguienteDejaLaPrimeraDelTurno()
    {
        Mesa m;
        m.Jugar(16, true);
        const int a = 1, b = m.Otra({a});
        m.Clic(a);
        m.Clic(b);
        // Card b is still up from the failed pair. This third click makes it the first card of a
        // new turn while it also belongs to the waiting pair.
        m.Clic(b);
        m.eventos.clear();
        m.p.PulsarSiguiente();
        // Only a is turned back, yet the wait ends. Were b turned as well, the open turn would
        // have a first card lying face down.
        QCOMPARE(Texto(m.Tomar()), QString("CartaVuelta(%1,-1) EsperaTerminada(-1,-1)").arg(a));
        QCOMPARE(m.p.CartaEn(int16_t(b)).cara, Cara::Arriba);
        QCOMPARE(int(m.p.FichaAnterior()), b);
    }

    // Pause hides "siguiente"; Play hands the pair to the mode of that press.
    void parejaEnEsperaTrasPausa_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("manualAlSeguir");
        // The last two columns are what must hold after play is pressed again: whether "siguiente"
        // shows and whether the timer is armed. In these rows exactly one of them does, so the
        // waiting pair can always be turned back.
        QTest::addColumn<bool>("siguiente");
        QTest::addColumn<bool>("armado");
        QTest::newRow("manual, resumed manual") << true << true << true << false;
        QTest::newRow("manual, resumed automatic") << true << false << false << true;
        // A pair that began under the timer keeps it even when play asks for manual turning.
        // VolteoManual is already true by then, so the mode alone does not tell how the waiting
        // pair will go down.
        QTest::newRow("automatic, resumed manual") << false << true << false << true;
        QTest::newRow("automatic, resumed automatic") << false << false << false << true;
    }
    void parejaEnEsperaTrasPausa()
    {
        QFETCH(bool, manual);
        QFETCH(bool, manualAlSeguir);
        QFETCH(bool, siguiente);
        QFETCH(bool, armado);
        Mesa m;
        m.Jugar(16, manual);
        m.Clic(1);
        m.Clic(m.Otra({1}));
        // One of the two ticks has passed, so the pause falls in the middle of the wait. A manual
        // pair has no timer to tick.
        if (!manual)
            m.p.TicVoltear();
        m.p.PulsarMenu(1, false);
        QVERIFY(!m.p.SiguienteVisible());
        QCOMPARE(m.p.EstadoActual(), Estado::Pausado);
        m.p.PulsarMenu(0, manualAlSeguir);
        QCOMPARE(m.p.VolteoManual(), manualAlSeguir);
        QCOMPARE(m.p.SiguienteVisible(), siguiente);
        QCOMPARE(m.p.VolteoArmado(), armado);
    }

    void detenerOlvidaLaParejaEnEspera()
    {
        Mesa m;
        m.Jugar(16);
        m.Clic(1);
        m.Clic(m.Otra({1}));
        // Leaves the tick count under way, so the check for 0 after Stop proves a reset and not a
        // value that never moved.
        m.p.TicVoltear();
        m.eventos.clear();
        m.p.PulsarMenu(2, false);
        // Stop sets the views to 0 first, then takes the cards away and tells the new state last.
        // A listener that reads the model on the last event finds the table already empty.
        QCOMPARE(Texto(m.Tomar()), QString("VistasCambiadas(0,-1) Quitadas(-1,-1) EstadoCambiado(-1,-1)"));
        QVERIFY(!m.p.VolteoArmado());
        QCOMPARE(int(m.p.TicsVoltear()), 0);
        // -1 stands for no card waiting to be turned back; 0 is not used for this.
        QCOMPARE(int(m.p.FichaVolver1()), -1);
        QCOMPARE(m.p.CentesimasJugadas(), int64_t(0));
        QCOMPARE(int(m.p.NumFichas()), 0);
    }

    // The state table, and the presses each state accepts.
    void estados_data()
    {
        // The path is a string of steps, one letter each: J, P and D press play, pause and stop, c
        // clicks card 1, r solves the board, e opens the editor and E closes it. "JPJ" deals,
        // pauses and resumes.
        QTest::addColumn<QString>("camino");
        QTest::addColumn<Estado>("estado");
        QTest::addColumn<QString>("aceptadas"); // play pause stop
        QTest::newRow("stopped") << "" << Estado::Detenido << "100";
        QTest::newRow("editor open") << "e" << Estado::Detenido << "000";
        QTest::newRow("editor closed") << "eE" << Estado::Detenido << "100";
        QTest::newRow("dealt") << "J" << Estado::Repartido << "011";
        QTest::newRow("running") << "Jc" << Estado::Jugando << "011";
        QTest::newRow("paused") << "JcP" << Estado::Pausado << "101";
        QTest::newRow("paused before a card") << "JP" << Estado::Pausado << "101";
        // Resuming leads to Jugando even when no card was lifted before the pause, so this path
        // starts the clock without a click.
        QTest::newRow("resumed") << "JPJ" << Estado::Jugando << "011";
        QTest::newRow("finished") << "Jr" << Estado::Terminado << "001";
        QTest::newRow("stopped after the end") << "JrD" << Estado::Detenido << "100";
        // A press the state does not take changes nothing, whatever sends it.
        QTest::newRow("pause after the end") << "JrPJ" << Estado::Terminado << "001";
        QTest::newRow("play while running") << "JcJ" << Estado::Jugando << "011";
        QTest::newRow("stop while stopped") << "D" << Estado::Detenido << "100";
        QTest::newRow("play with the editor open") << "eJ" << Estado::Detenido << "000";
        // The editor does not open once cards are dealt, so the state and its accepted presses
        // stay those of a plain deal.
        QTest::newRow("editor during a game") << "Je" << Estado::Repartido << "011";
    }
    void estados()
    {
        QFETCH(QString, camino);
        QFETCH(Estado, estado);
        QFETCH(QString, aceptadas);
        Mesa m;
        // Four cards are enough for each path, and choosing them here lets J press play directly,
        // through the same menu call as the other presses.
        m.p.ElegirNumero(4);
        for (QChar paso : camino) {
            switch (paso.toLatin1()) {
            case 'J': m.p.PulsarMenu(MenuJugar, false); break;
            case 'P': m.p.PulsarMenu(MenuPausar, false); break;
            case 'D': m.p.PulsarMenu(MenuDetener, false); break;
            case 'c': m.Clic(1); break;
            case 'r': m.Resolver(); break;
            case 'e': m.p.AbrirEditor(); break;
            case 'E': m.p.CerrarEditor(); break;
            }
        }
        QCOMPARE(m.p.EstadoActual(), estado);
        QString tomadas;
        // Builds the accepted presses as digits in the order play, pause, stop, so "011" means
        // that pause and stop are taken and play is not.
        for (int16_t icono : {MenuJugar, MenuPausar, MenuDetener})
            tomadas += m.p.AceptaMenu(icono) ? '1' : '0';
        QCOMPARE(tomadas, aceptadas);
        // Every state takes some press; only the open editor takes none.
        QCOMPARE(m.p.EditorAbierto(), aceptadas == "000");
        // The short queries must agree with the state. The clock runs in Jugando alone, so a dealt
        // table with no card lifted yet has it still.
        QCOMPARE(m.p.Detenido(), estado == Estado::Detenido);
        QCOMPARE(m.p.Pausado(), estado == Estado::Pausado);
        QCOMPARE(m.p.RelojEnMarcha(), estado == Estado::Jugando);
    }

    void elNumeroSoloCambiaSinPartida()
    {
        Mesa m;
        QVERIFY(m.p.ElegirNumero(8));
        QCOMPARE(Texto(m.Tomar()), QString("NumeroCambiado(8,-1)"));
        m.p.PulsarMenu(0, false);
        m.eventos.clear();
        // During a game the number and the editor are both refused with false: the number stays at
        // 8 and no event is told. After Stop the same choice is taken.
        QVERIFY(!m.p.ElegirNumero(20));
        QVERIFY(!m.p.AbrirEditor());
        QCOMPARE(int(m.p.NumeroCartas()), 8);
        QCOMPARE(Texto(m.Tomar()), QString());
        m.p.PulsarMenu(2, false);
        QVERIFY(m.p.ElegirNumero(20));
        QCOMPARE(int(m.p.NumeroCartas()), 20);
    }

    // The clock is the time played, read from the source, less the pauses,
    // truncated to the hundredth; how often the window asks does not matter.
    void reloj_data()
    {
        QTest::addColumn<QString>("pasos"); // c: first card; +N: N ms pass; P/J: pause/play; D: stop
        QTest::addColumn<qlonglong>("centesimas");
        QTest::newRow("stalled event loop: 20 s without a tick") << "c +20000" << 2000LL;
        QTest::newRow("late timer: 9.999 ms shows nothing yet") << "c +9.999" << 0LL;
        QTest::newRow("one hundredth") << "c +10" << 1LL;
        QTest::newRow("1:05.42") << "c +65429" << 6542LL;
        // The minute between P and J is left out: 1500 ms and 500 ms make 2000 ms, which is 200
        // hundredths.
        QTest::newRow("pause keeps the count") << "c +1500 P +60000 J +500" << 200LL;
        // Play after a pause starts the clock with no card lifted. The 3000 ms of the pause are
        // not counted, the 250 ms after it are.
        QTest::newRow("pause before the first card, then Play") << "P +3000 J +250" << 25LL;
        QTest::newRow("Play alone does not start it") << "+5000" << 0LL;
        QTest::newRow("paused twice") << "c +10 P +10 J +10 P +10 J +10" << 3LL;
        // 360000000 ms are 36000000 hundredths, so a long game must neither wrap nor stop at some
        // greatest time.
        QTest::newRow("100 hours") << "c +360000000" << 36000000LL;
        QTest::newRow("stop resets") << "c +5000 D" << 0LL;
    }
    void reloj()
    {
        QFETCH(QString, pasos);
        QFETCH(qlonglong, centesimas);
        Mesa m;
        m.Jugar(16);
        // A step that is no letter is a time in milliseconds: the sign is cut off and the rest
        // becomes nanoseconds, so "+9.999" adds 9999000. Rounding matters, because a product that
        // lands just under the whole number would otherwise lose a nanosecond.
        for (const QString& paso : pasos.split(' ')) {
            if (paso == "c")
                m.Clic(1);
            else if (paso == "P")
                m.p.PulsarMenu(1, false);
            else if (paso == "J")
                m.p.PulsarMenu(0, false);
            else if (paso == "D")
                m.p.PulsarMenu(2, false);
            else
                m.ahora += std::chrono::nanoseconds(qRound64(paso.mid(1).toDouble() * 1e6));
        }
        QCOMPARE(qlonglong(m.p.CentesimasJugadas()), centesimas);
    }

    // The recorded time is read when the last pair turns up, not at the
    // last tick before it.
    void elTiempoFinalEsElExacto()
    {
        Mesa m;
        m.Jugar(4);
        m.Clic(1);
        m.Clic(m.Pareja(1));
        // All the time passes between the two turns with no tick or query in it. 12345678901 ns
        // are 1234.56 hundredths, so Terminada must carry 1234, together with 2 views for the 4
        // cards.
        m.ahora += 12'345'678'901ns;
        const int resto = m.Otra({1});
        m.Clic(resto);
        m.Clic(m.Pareja(resto));
        // Checked first because std::get throws when the event is of another kind.
        QVERIFY(std::holds_alternative<Terminada>(m.eventos.back()));
        QCOMPARE(std::get<Terminada>(m.eventos.back()), (Terminada{1234, 2}));
    }

    void cambiarLaFuenteGuardaElTiempo()
    {
        Mesa m;
        m.Jugar(4);
        m.Clic(1);
        m.ahora += 2s;
        // The new source starts at 0, behind the 2 s the old one had reached. Only differences
        // within one source may count: 2 s from the first and 1 s from the second give 300
        // hundredths.
        std::chrono::nanoseconds otra{0};
        m.p.CambiarFuente([&] { return otra; });
        otra += 1s;
        QCOMPARE(m.p.CentesimasJugadas(), int64_t(300));
    }
};

// Creates a QCoreApplication and no GUI, so the rules can be tested without a display.
QTEST_GUILESS_MAIN(TstModelo)
#include "tst_modelo.moc"
