// The clock's timer in the window: when it runs, and that however often it
// fires the time shown and stored is the time played.
#include "apoyo/formulario.h"
#include "records/FormRecords.h"
#include "game/reloj.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using namespace std::chrono_literals;

// Moves the fake time on by `total`, with a timer event every `paso` (none
// when `paso` is zero), the way a timer of that rate would.
void Correr(Mesa& m, std::chrono::milliseconds total, std::chrono::milliseconds paso)
{
    if (paso.count() == 0) {
        m.ahora += total;
        return;
    }
    for (auto hecho = 0ms; hecho < total;) {
        const auto tramo = std::min(paso, total - hecho);
        m.ahora += tramo;
        hecho += tramo;
        m->TmrTempo_Timer();
    }
}

} // namespace

class TstTempo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The caption at Pause, at the end and the time stored in the hall of
    // fame are read from the clock, not from the timer's last event.
    void textoExactoSeaCualSeaElRitmo_data()
    {
        QTest::addColumn<int>("paso");
        QTest::newRow("no timer event at all") << 0;
        QTest::newRow("every hundredth") << 10;
        QTest::newRow("every 7 ms") << 7;
        QTest::newRow("the clock's own rate") << int(FormPrincipal::IntervaloReloj);
        QTest::newRow("every 333 ms") << 333;
        QTest::newRow("once a minute") << 60'000;
    }
    void textoExactoSeaCualSeaElRitmo()
    {
        QFETCH(int, paso);
        const std::chrono::milliseconds ritmo(paso);
        Mesa m;
        m->Fama().Records = RecordsPorDefecto(50);
        m->Fama().Records[2].Tiempo = QStringLiteral("< Vacío >");
        m.Jugar(8);
        m->ImFicha_Click(1);

        Correr(m, 65'437ms, ritmo);
        m.ahora += 3ms; // past the last event, if there was one
        m->ImMenu_MouseDown(1, Qt::LeftButton, {});
        QCOMPARE(m->LBTempo->Caption(), QStringLiteral("00h 01m 05s 44"));
        // An hour away from a paused game adds nothing.
        m.ahora += 1h;
        m->ImMenu_MouseDown(0, Qt::LeftButton, {});
        Correr(m, 2'007ms, ritmo);
        m.ahora += 3ms;

        QString guardado;
        m.Resolver();
        QTimer::singleShot(0, [&] {
            auto* salon = qobject_cast<FormRecords*>(QApplication::activeModalWidget());
            if (!salon)
                return;
            guardado = salon->TiempoRecord;
            QTest::keyClicks(salon->TB, QStringLiteral("Eva"));
            QTest::keyClick(salon->TB, Qt::Key_Return);
            salon->ImCerrar_Click();
        });
        QCoreApplication::processEvents();
        const QString fin = QStringLiteral("00h 01m 07s 45");
        QCOMPARE(m->LBTempo->Caption(), fin);
        QCOMPARE(guardado, fin);
        QCOMPARE(m->Fama().Records[2], (TipoRecord{QStringLiteral("Eva"), 8, fin}));
        // The game is over: time still passing changes nothing.
        m.ahora += 5s;
        QCoreApplication::processEvents();
        QCOMPARE(m->LBTempo->Caption(), fin);
    }

    // Each event of the timer moves the digits it redraws: it never fires
    // faster than the hundredths change, nor slower than 25 times a second.
    void cadaEventoCambiaElDibujo()
    {
        Mesa m;
        m.Jugar(4);
        m->ImFicha_Click(1);
        QVERIFY(m->TmrTempo->isActive());
        QCOMPARE(m->TmrTempo->interval(), FormPrincipal::IntervaloReloj);
        QVERIFY(FormPrincipal::IntervaloReloj >= 10 && FormPrincipal::IntervaloReloj <= 40);
        QString antes = m->LBTempo->Caption();
        for (int k = 0; k < 100; ++k) {
            m.ahora += std::chrono::milliseconds(m->TmrTempo->interval());
            m->TmrTempo_Timer();
            QVERIFY(m->LBTempo->Caption() != antes);
            antes = m->LBTempo->Caption();
        }
        QCOMPARE(antes, QStringLiteral("00h 00m 04s 00"));
    }

    // The timer runs in the one state the clock runs in, and in no other.
    void elTimerSoloCorreConElReloj()
    {
        Mesa m;
        FormPrincipal& f = *m;
        const auto corre = [&] { return f.TmrTempo->isActive(); };
        QVERIFY(!corre()); // stopped, at start-up
        m.Jugar(4);
        QVERIFY(!corre()); // dealt, no card turned yet
        f.ImFicha_Click(2);
        QVERIFY(corre()); // playing
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        QVERIFY(!corre()); // paused
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        QVERIFY(corre()); // resumed
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QVERIFY(!corre()); // stopped
        QCOMPARE(f.LBTempo->Caption(), QStringLiteral("00h 00m 00s 00"));

        // A game played to its end, with no record to open the hall of fame.
        m.Jugar(4);
        f.ImFicha_Click(1);
        QVERIFY(corre());
        m.ahora += 1500ms;
        m.Resolver();
        QCOMPARE(int(f.Juego().Parejas()), 2);
        QVERIFY(!corre()); // over
        QCOMPARE(f.LBTempo->Caption(), QStringLiteral("00h 00m 01s 50"));
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QVERIFY(!corre());
    }

    // A window nobody sees is not redrawn: the timer stops, the time goes on
    // counting, and the window shows it again at once when it is back.
    // (Minimised or unmapped windows are only told apart by a real display
    // server; the offscreen platform keeps them exposed. bench/reloj.sh
    // counts the wake-ups of a game whose window is unmapped.)
    void paradoMientrasNoSeVe()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(4);
        f.ImFicha_Click(1);
        m.ahora += 1s;
        f.TmrTempo_Timer();
        QVERIFY(f.TmrTempo->isActive());

        f.hide();
        QVERIFY(!f.TmrTempo->isActive());
        QVERIFY(f.Juego().RelojEnMarcha());
        m.ahora += 41'230ms;
        // Pause and play while hidden (from a screen reader, say): still no timer.
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        QVERIFY(!f.TmrTempo->isActive());
        QCOMPARE(f.Juego().CentesimasJugadas(), int64_t(4223));

        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.TmrTempo->isActive());
        QCOMPARE(f.LBTempo->Caption(), QStringLiteral("00h 00m 42s 23"));

        // Paused while hidden: shown again, it stays stopped.
        f.hide();
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!f.TmrTempo->isActive());
    }
};

QTEST_MAIN(TstTempo)
#include "tst_tempo.moc"
