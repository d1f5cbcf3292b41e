// A game played on the main window: the deal, the turns, Play, Pause and Stop
// as the board and its controls show them.
#include "apoyo/formulario.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <map>

namespace {

// Both pictures are brought to one pixel format first, so the same pixels stored in different
// formats still count as equal. Two null images also compare equal, which is why a caller that
// relies on the back of the cards should know that it is not null.
bool MismaImagen(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// Card 0 is the template, and its picture is the back of the cards. The test therefore compares
// pixels with it instead of asking the game's state, and k has to be a card that exists on the
// board.
bool BocaAbajo(const FormPrincipal& f, int k)
{
    return MismaImagen(f.ImFicha[k]->Picture(), f.ImFicha[0]->Picture());
}

// No found card may show the back.
bool EncontradasBocaArriba(const FormPrincipal& f)
{
    // The loop starts at 1 because index 0 is the template. A red frame marks a found card, so a
    // red frame around the back is the contradiction looked for.
    for (int k = 1; k <= f.NumFichas(); ++k)
        if (f.Shficha[k]->BackColor() == RojoClaro && BocaAbajo(f, k))
            return false;
    // A board without found cards passes too, so callers also check the number of pairs or the
    // frames themselves.
    return true;
}

// A catalogue whose faces form associated pairs: a/a, b/b, c/c, d/d.
FormFotos CatalogoAsociado()
{
    // The entry at index 0 has an empty tag and stands in the place before the real photos, which
    // run from 1 to 8. Photos n and n + 4 share a tag: 1 and 5 are both "a", 4 and 8 both "d".
    FormFotos c;
    const QStringList tags{{}, "a", "b", "c", "d", "a", "b", "c", "d"};
    for (int n = 0; n < tags.size(); ++n) {
        QImage im(240, 170, QImage::Format_RGB32);
        // Hues go from 0 to 320 in steps of 40, so no two of the nine pictures look alike and a
        // comparison of pixels can tell them apart.
        im.fill(QColor::fromHsv(n * 40, 200, 200));
        c.Image1.push_back(Foto::DeImagen(im, tags[n]));
    }
    return c;
}

// What the player sees of the game, in words: its state, the mode, the
// cards up in this turn, a pair waiting, the count.
QString EstadoVisto(const FormPrincipal& f)
{
    // The order of the tests matters. A paused or finished game has its clock stopped, so both
    // must be recognised before the clock is asked, or they would read as "repartido". The check
    // for more than zero cards is needed because an empty board has 0 pairs out of 0 and would
    // otherwise read as finished.
    QString e = f.Juego().Detenido() ? "detenido"
                : f.Juego().Pausado() ? "pausado"
                : f.NumFichas() > 0 && f.Juego().Parejas() == f.NumFichas() / 2 ? "terminado"
                : f.TmrTempo->isActive() ? "jugando"
                                         : "repartido";
    // The mode and the waiting pair are added just when present, so the strings expected by the
    // double click rows stay short.
    if (f.Juego().VolteoManual())
        e += " manual";
    e += QString(" levantadas=%1").arg(f.Juego().Levantadas());
    if (f.Juego().FichaVolver1() != -1)
        e += " espera";
    return e + " n=" + f.LBNum->Caption();
}

} // namespace

// Each test builds its own table, so no game state passes from one to the next. Handlers such as
// TmrVoltear_Timer are called directly and time is moved by adding to m.ahora, so a tick or a
// hundredth of a second happens where the test puts it. Card indices start at 1, because index 0
// is the hidden template from which the cards take their back, frame and size.
class TstPartida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void repartoDeCartasBocaAbajo_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("4") << 4;
        QTest::newRow("16") << 16;
        QTest::newRow("50") << 50;
    }
    void repartoDeCartasBocaAbajo()
    {
        QFETCH(int, n);
        Mesa m;
        m.Jugar(n);
        FormPrincipal& f = *m;
        QCOMPARE(int(f.NumFichas()), n);
        QCOMPARE(f.Shficha.size(), f.ImFicha.size());
        QVERIFY(!f.Juego().Detenido());

        // Counts the cards that carry each photo. With n / 2 different photos and exactly two
        // cards for each, the n cards are fully paired: 16 cards must give 8 photos.
        std::map<int, int> veces;
        const QImage dorso = f.ImFicha[0]->Picture();
        // Two null pictures would compare equal, so without this check the face-down test below
        // could pass with no back loaded.
        QVERIFY(!dorso.isNull());
        for (int k = 1; k <= n; ++k) {
            const int foto = m.Foto(k);
            // Photo 0 is not a face that may be dealt, so the valid range starts at 1.
            QVERIFY2(foto >= 1 && foto <= 50, qPrintable(QString::number(foto)));
            ++veces[foto];
            // Cards copy the template: face down, template frame, its size.
            QVERIFY(MismaImagen(f.ImFicha[k]->Picture(), dorso));
            QCOMPARE(f.Shficha[k]->BackColor(), f.Shficha[0]->BackColor());
            QVERIFY(f.ImFicha[k]->isVisible() && f.Shficha[k]->isVisible());
            // The picture sits inside its frame: 45 in from the left and top, and 120 smaller in
            // both directions, which leaves 75 at the right and bottom.
            QCOMPARE(f.ImFicha[k]->Left(), f.Shficha[k]->Left() + 45);
            QCOMPARE(f.ImFicha[k]->Top(), f.Shficha[k]->Top() + 45);
            QCOMPARE(f.ImFicha[k]->Width(), f.Shficha[k]->Width() - 120);
            QCOMPARE(f.ImFicha[k]->Height(), f.Shficha[k]->Height() - 120);
        }
        QCOMPARE(int(veces.size()), n / 2);
        for (const auto& [foto, cuantas] : veces)
            QVERIFY2(cuantas == 2, qPrintable(QString::number(foto)));
        // Row by row from the top left.
        QCOMPARE(f.Shficha[1]->Left(), 120.f);
        QCOMPARE(f.Shficha[1]->Top(), 525.f);
        QVERIFY(f.Shficha[2]->Left() > f.Shficha[1]->Left());
        // The template is hidden although it stays in the same lists as the cards, so code that
        // walks those lists from 0 meets it as well.
        QVERIFY(!f.ImFicha[0]->isVisible() && !f.Shficha[0]->isVisible());
    }

    void detenerQuitaLasCartasYSePuedeVolverARepartir()
    {
        Mesa m;
        m.Jugar(6);
        // A QPointer turns null when its object is destroyed, so it proves that the old card was
        // deleted and not merely hidden. Without it, a raw pointer would dangle after Stop.
        QPointer<Imagen> carta = m->ImFicha[1];
        m->ImMenu_MouseDown(2, Qt::LeftButton, {});
        QVERIFY(carta.isNull());
        QCOMPARE(m->NumFichas(), int16_t(0));
        // The one frame left is the template, which has to survive Stop because the next deal
        // copies it.
        QCOMPARE(m->Shficha.size(), size_t(1));
        m->QuitarFichas(); // on an empty board: nothing
        QCOMPARE(m->NumFichas(), int16_t(0));
        m.Jugar(4);
        QCOMPARE(m->NumFichas(), int16_t(4));
        // The template keeps the last deal's size.
        QCOMPARE(m->Shficha[0]->Width(), 7520.f);
    }

    void unNumeroImparDejaLaMesaVacia()
    {
        Mesa m;
        // Seven cards cannot form pairs, so none is laid, yet the game leaves the stopped state.
        // Stop must then be visible and working, since it is the way back to choosing another
        // number.
        m.Jugar(7);
        QCOMPARE(m->NumFichas(), int16_t(0));
        QVERIFY(!m->Juego().Detenido());
        QVERIFY(m->ImMenu[2]->isVisible());
        m->ImMenu_MouseDown(2, Qt::LeftButton, {});
        QVERIFY(m->Juego().Detenido());
    }

    // Each guard in turn: the click changes nothing but what is listed.
    void clicsIgnorados_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("relojEnMarcha");
        QTest::newRow("stopped") << "detenido" << false;
        QTest::newRow("paused") << "pausado" << false;
        QTest::newRow("pair waiting") << "esperando" << true;
        QTest::newRow("matched card") << "emparejada" << true;
        QTest::newRow("same card again") << "misma" << true;
    }
    // Each case prepares the board, notes the counters and the card's picture, makes one more
    // click and expects the same values afterwards. The cases differ in the guard that has to
    // refuse the click.
    void clicsIgnorados()
    {
        QFETCH(QString, caso);
        QFETCH(bool, relojEnMarcha);
        Mesa m;
        FormPrincipal& f = *m;
        int carta = 1;
        if (caso != "detenido")
            m.Jugar(16);
        if (caso == "pausado") {
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        } else if (caso == "esperando") {
            // Card 1 and a card that does not match it are left waiting. The card clicked next is
            // the partner of card 1, still face down and not found, so the waiting pair is the
            // reason left for refusing it.
            f.ImFicha_Click(1);
            f.ImFicha_Click(int16_t(m.NoPareja(1)));
            carta = m.Pareja(1);
        } else if (caso == "emparejada") {
            f.ImFicha_Click(1);
            f.ImFicha_Click(int16_t(m.Pareja(1)));
        } else if (caso == "misma") {
            f.ImFicha_Click(1);
        }
        const int levantadas = f.Juego().Levantadas(), vistas = f.Juego().Vistas(), parejas = f.Juego().Parejas();
        const int anterior = f.Juego().FichaAnterior();
        // The stopped case never deals, so there is no card to index; a null image takes its place
        // and the comparison below is skipped.
        const QImage antes = f.NumFichas() ? f.ImFicha[carta]->Picture() : QImage();
        f.ImFicha_Click(int16_t(carta));
        QCOMPARE(int(f.Juego().Levantadas()), levantadas);
        QCOMPARE(int(f.Juego().Vistas()), vistas);
        QCOMPARE(int(f.Juego().Parejas()), parejas);
        QCOMPARE(int(f.Juego().FichaAnterior()), anterior);
        if (f.NumFichas())
            QVERIFY(MismaImagen(f.ImFicha[carta]->Picture(), antes));
        // A click on a stopped or paused game must not start the clock either. In the other cases
        // it already runs since the first card and has to go on.
        QCOMPARE(f.TmrTempo->isActive(), relojEnMarcha);
    }

    void partidaPerfecta_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("4") << 4;
        QTest::newRow("16") << 16;
        QTest::newRow("50") << 50;
    }
    // Finds the first pair by hand to check the steps of a turn, then lets Resolver play the rest.
    // Views equal to n / 2 at the end mean that no turn failed: 16 cards take 8 views.
    void partidaPerfecta()
    {
        QFETCH(int, n);
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(n);
        QVERIFY(!f.TmrTempo->isActive()); // Play alone does not start the clock
        f.ImFicha_Click(1);
        QVERIFY(f.TmrTempo->isActive());
        // FichaAnterior holds the first card of the open turn and goes to -1 once a second card
        // closes it, as checked after the pair is found.
        QCOMPARE(int(f.Juego().FichaAnterior()), 1);
        QCOMPARE(f.Shficha[1]->BackColor(), AzulClaro);
        QVERIFY(!MismaImagen(f.ImFicha[1]->Picture(), f.ImFicha[0]->Picture()));
        const int pareja = m.Pareja(1);
        f.ImFicha_Click(int16_t(pareja));
        QCOMPARE(f.Shficha[1]->BackColor(), RojoClaro);
        QCOMPARE(f.Shficha[pareja]->BackColor(), RojoClaro);
        QCOMPARE(int(f.Juego().FichaAnterior()), -1);
        // A view is a whole turn of two cards, not one card, so two clicks make it 1.
        QCOMPARE(f.LBVistas->Caption(), QString("Vistas = 1"));
        // The time has to move before the game is finished, because the last pair stops the clock.
        m.ahora += std::chrono::milliseconds(10);
        m.Resolver();

        QCOMPARE(int(f.Juego().Vistas()), n / 2);
        QCOMPARE(int(f.Juego().Parejas()), n / 2);
        QCOMPARE(f.LBVistas->Caption(), QString("Vistas = %1").arg(n / 2));
        for (int k = 1; k <= n; ++k)
            QCOMPARE(f.Shficha[k]->BackColor(), RojoClaro);
        // Finished: the clock keeps the final time, only Stop is left.
        QVERIFY(!f.TmrTempo->isActive());
        // The 10 ms added above show as one hundredth, the last field of the label.
        QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 01"));
        QVERIFY(!f.ImMenu[0]->isVisible());
        QVERIFY(!f.ImMenu[1]->isVisible());
        QVERIFY(f.ImMenu[2]->isVisible());
        QVERIFY(!f.LBPausado->isVisible());
    }

    // In automatic mode a failed pair stays up with blue frames while the timer counts. The first
    // tick changes nothing on the board and the second turns both cards back.
    void parejaFallidaVuelveAlSegundoTic()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16);
        const int otra = m.NoPareja(1);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(otra));
        QCOMPARE(int(f.Juego().Vistas()), 1);
        QCOMPARE(f.Shficha[1]->BackColor(), AzulClaro);
        QCOMPARE(f.Shficha[otra]->BackColor(), AzulClaro);
        QVERIFY(f.TmrVoltear->isActive());
        // "siguiente" belongs to the manual mode; here the timer alone turns the pair back, so the
        // label must stay hidden.
        QVERIFY(!f.LBVoltear->isVisible());
        QCOMPARE(int(f.Juego().FichaVolver1()), 1);
        QCOMPARE(int(f.Juego().FichaVolver2()), otra);

        f.TmrVoltear_Timer();
        QCOMPARE(f.Shficha[1]->BackColor(), AzulClaro);
        QVERIFY(f.TmrVoltear->isActive());
        f.TmrVoltear_Timer();
        QCOMPARE(f.Shficha[1]->BackColor(), Blanco);
        QCOMPARE(f.Shficha[otra]->BackColor(), Blanco);
        QVERIFY(MismaImagen(f.ImFicha[1]->Picture(), f.ImFicha[0]->Picture()));
        QVERIFY(MismaImagen(f.ImFicha[otra]->Picture(), f.ImFicha[0]->Picture()));
        QVERIFY(!f.TmrVoltear->isActive());
        // The tick count has to return to zero and both waiting cards to -1. A leftover tick would
        // shorten the next failed pair, and a leftover card would keep clicks blocked.
        QCOMPARE(int(f.Juego().TicsVoltear()), 0);
        QCOMPARE(int(f.Juego().FichaVolver1()), -1);
        QCOMPARE(int(f.Juego().FichaVolver2()), -1);
        // A turned-back card can be played again.
        f.ImFicha_Click(1);
        QCOMPARE(int(f.Juego().Levantadas()), 1);
    }

    // With Shift held on Play, a failed pair waits for "siguiente" and the timer stays off. Unlike
    // in automatic mode, the waiting pair does not block further clicks.
    void volteoManual()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16, Qt::ShiftModifier);
        QVERIFY(f.Juego().VolteoManual());
        const int a = 1, b = m.NoPareja(1);
        f.ImFicha_Click(a);
        f.ImFicha_Click(int16_t(b));
        QVERIFY(f.LBVoltear->isVisible());
        QVERIFY(!f.TmrVoltear->isActive());

        // Play goes on; a second failed pair takes the waiting one's place.
        int c = 0, d = 0;
        // Looks for two cards that fail together and have nothing to do with the first pair:
        // neither is a nor b, nor a match for them. As j is at least 2, a nonzero d means that a
        // pair was found, and it ends both loops at once.
        for (int i = 1; i <= 16 && !d; ++i)
            for (int j = i + 1; j <= 16 && !d; ++j)
                if (i != a && i != b && j != a && j != b && !m.EsPareja(i, j) && !m.EsPareja(i, a) &&
                    !m.EsPareja(i, b) && !m.EsPareja(j, a) && !m.EsPareja(j, b))
                    c = i, d = j;
        QVERIFY(d);
        f.ImFicha_Click(int16_t(c));
        // One new card up is not enough to send the first pair back; that happens when the next
        // turn fails as well.
        QVERIFY(!BocaAbajo(f, a) && !BocaAbajo(f, b));
        f.ImFicha_Click(int16_t(d));
        QCOMPARE(int(f.Juego().FichaVolver1()), c);
        QCOMPARE(int(f.Juego().FichaVolver2()), d);
        // The first pair went face down when the second failed pair came up.
        for (int k : {a, b}) {
            QCOMPARE(f.Shficha[k]->BackColor(), Blanco);
            QVERIFY(BocaAbajo(f, k));
        }
        QVERIFY(f.LBVoltear->isVisible());

        f.LBVoltear_Click();
        QVERIFY(!f.LBVoltear->isVisible());
        QCOMPARE(f.Shficha[c]->BackColor(), Blanco);
        QCOMPARE(f.Shficha[d]->BackColor(), Blanco);
        // The first pair can still be played and matched.
        f.ImFicha_Click(int16_t(a));
        f.ImFicha_Click(int16_t(m.Pareja(a)));
        QCOMPARE(f.Shficha[a]->BackColor(), RojoClaro);
    }

    // A card of the waiting pair played again before the pair goes back:
    // matched with its partner, or up as the first card of a new turn. The
    // pair goes back by "siguiente", or by the timer after Pause and Play
    // without a modifier.
    void unaCartaDeLaParejaEnEsperaVuelveAJugarse_data()
    {
        QTest::addColumn<bool>("encontrada");
        QTest::addColumn<bool>("conPausa");
        QTest::newRow("found, siguiente") << true << false;
        QTest::newRow("first card, siguiente") << false << false;
        QTest::newRow("found, timer after pause") << true << true;
        QTest::newRow("first card, timer after pause") << false << true;
    }
    void unaCartaDeLaParejaEnEsperaVuelveAJugarse()
    {
        QFETCH(bool, encontrada);
        QFETCH(bool, conPausa);
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16, Qt::ShiftModifier);
        // The card a is the one that should go back, b is the one played again, and pb is the
        // partner that b needs. As a and b do not match, pb is neither of them.
        const int a = 1, b = m.NoPareja(a), pb = m.Pareja(b);
        f.ImFicha_Click(int16_t(a));
        f.ImFicha_Click(int16_t(b));
        QVERIFY(f.LBVoltear->isVisible());
        // The card b is already face up from the failed turn, and this click takes it as the first
        // card of a new turn. It must then no longer go back with a.
        f.ImFicha_Click(int16_t(b));
        if (encontrada)
            f.ImFicha_Click(int16_t(pb));
        if (conPausa) {
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
            // Play without a modifier switches to automatic mode, which hands the waiting pair to
            // the timer. The two ticks that follow are the full wait.
            f.ImMenu_MouseDown(0, Qt::LeftButton, {});
            QVERIFY(f.TmrVoltear->isActive());
            f.TmrVoltear_Timer();
            f.TmrVoltear_Timer();
        } else {
            f.LBVoltear_Click();
        }
        QVERIFY(!f.LBVoltear->isVisible());
        QVERIFY(!f.TmrVoltear->isActive());
        // The pair is split: a goes back with a white frame while b stays up, because it is found
        // or is the open card of the current turn.
        QCOMPARE(f.Shficha[a]->BackColor(), Blanco);
        QVERIFY(BocaAbajo(f, a));
        QVERIFY(!BocaAbajo(f, b));
        // When b was just the first card of its turn, that turn must still be open after a went
        // back, so its partner can complete it. From here on both variants expect the same board.
        if (!encontrada) {
            QCOMPARE(f.Shficha[b]->BackColor(), AzulClaro);
            QCOMPARE(int(f.Juego().FichaAnterior()), b);
            f.ImFicha_Click(int16_t(pb));
        }
        QCOMPARE(f.Shficha[b]->BackColor(), RojoClaro);
        QCOMPARE(f.Shficha[pb]->BackColor(), RojoClaro);
        QVERIFY(EncontradasBocaArriba(f));
        QCOMPARE(int(f.Juego().Parejas()), 1);
        // The failed turn of a and b counts as one view and the match of b as the second,
        // whichever way the pair went back.
        QCOMPARE(int(f.Juego().Vistas()), 2);
        // Found for good: it cannot be turned up and counted again.
        f.ImFicha_Click(int16_t(b));
        QCOMPARE(int(f.Juego().Levantadas()), 0);
        QCOMPARE(int(f.Juego().Vistas()), 2);
    }

    // The last pair found while "siguiente" shows: nothing the player
    // clicks afterwards changes the board, the views or the clock.
    void trasLaUltimaParejaNadaCambia()
    {
        Mesa m;
        FormPrincipal& f = *m;
        // Four cards hold two pairs. The turns are a with b, which fails, then b with its partner,
        // then a with its partner: three views and two pairs, hence "Vistas = 3" below.
        m.Jugar(4, Qt::ShiftModifier);
        const int a = 1, b = m.NoPareja(a);
        f.ImFicha_Click(int16_t(a));
        f.ImFicha_Click(int16_t(b));
        f.ImFicha_Click(int16_t(b));
        f.ImFicha_Click(int16_t(m.Pareja(b)));
        f.TmrTempo_Timer();
        // The card a is still face up from the failed turn when it is played again, so the last
        // pair is completed with a card that was waiting.
        f.ImFicha_Click(int16_t(a));
        f.ImFicha_Click(int16_t(m.Pareja(a)));
        QCOMPARE(int(f.Juego().Parejas()), 2);
        QVERIFY(!f.TmrTempo->isActive());
        const QString reloj = f.LBTempo->Caption();

        // The label is clicked if it is still showing after the last pair; in both cases it has to
        // be gone at the end.
        if (f.LBVoltear->isVisible())
            f.LBVoltear_Click();
        // All four cards are found by now, so each of these clicks must be refused without turning
        // a card or restarting the clock.
        for (int k = 1; k <= 4; ++k)
            f.ImFicha_Click(int16_t(k));
        for (int k = 1; k <= 4; ++k)
            QCOMPARE(f.Shficha[k]->BackColor(), RojoClaro);
        QVERIFY(EncontradasBocaArriba(f));
        QCOMPARE(f.LBVistas->Caption(), QString("Vistas = 3"));
        QVERIFY(!f.TmrTempo->isActive());
        QCOMPARE(f.LBTempo->Caption(), reloj);
        QVERIFY(!f.LBVoltear->isVisible());
    }

    // Pause hides "siguiente" and freezes a waiting pair; Play hands it to
    // the mode chosen with that press. A pair the timer is already turning
    // back stays with the timer.
    void unaParejaEnEsperaSobreviveALaPausa_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("manualAlSeguir");
        QTest::newRow("manual, resumed manual") << true << true;
        QTest::newRow("manual, resumed automatic") << true << false;
        QTest::newRow("automatic, resumed manual") << false << true;
        QTest::newRow("automatic, resumed automatic") << false << false;
    }
    // Plays a failed pair, pauses, resumes with or without a modifier, and checks who turns the
    // pair back. Both cards have to stay up through the pause and through the resume, whatever the
    // mode.
    void unaParejaEnEsperaSobreviveALaPausa()
    {
        QFETCH(bool, manual);
        QFETCH(bool, manualAlSeguir);
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16, manual ? Qt::AltModifier : Qt::NoModifier);
        const int a = 1, b = m.NoPareja(a);
        f.ImFicha_Click(int16_t(a));
        f.ImFicha_Click(int16_t(b));
        // In automatic mode one of the two ticks is used up before the pause, so after resuming a
        // single tick must be enough.
        if (!manual)
            f.TmrVoltear_Timer();

        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        QVERIFY(!f.LBVoltear->isVisible());
        // A click during the pause is refused, even on the card that would match one of those
        // showing.
        f.ImFicha_Click(int16_t(m.Pareja(a)));
        QCOMPARE(int(f.Juego().Levantadas()), 0);
        QVERIFY(!BocaAbajo(f, a) && !BocaAbajo(f, b));

        f.ImMenu_MouseDown(0, Qt::LeftButton, manualAlSeguir ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(f.Juego().VolteoManual(), manualAlSeguir);
        QVERIFY(!BocaAbajo(f, a) && !BocaAbajo(f, b));
        // Of the four combinations, this one alone goes back to "siguiente". An automatic pair
        // resumed with Shift stays with the timer although the game is now in manual mode, so the
        // mode by itself does not tell who owns the pair.
        if (manual && manualAlSeguir) {
            QVERIFY(f.LBVoltear->isVisible());
            QVERIFY(!f.TmrVoltear->isActive());
            f.LBVoltear_Click();
        } else {
            QVERIFY(!f.LBVoltear->isVisible());
            QVERIFY(f.TmrVoltear->isActive());
            // A pair that waited in manual mode has had no tick yet, so it gets the full two: one
            // here and one below. The automatic pair had its first before the pause.
            if (manual)
                f.TmrVoltear_Timer();
            QVERIFY(!BocaAbajo(f, a));
            f.TmrVoltear_Timer();
        }
        QVERIFY(!f.LBVoltear->isVisible());
        QVERIFY(!f.TmrVoltear->isActive());
        for (int k : {a, b}) {
            QCOMPARE(f.Shficha[k]->BackColor(), Blanco);
            QVERIFY(BocaAbajo(f, k));
        }
        QCOMPARE(int(f.Juego().FichaVolver1()), -1);
        QCOMPARE(int(f.Juego().FichaVolver2()), -1);
        // Once back, a is an ordinary card again and can open a turn.
        f.ImFicha_Click(int16_t(a));
        QCOMPARE(int(f.Juego().Levantadas()), 1);
    }

    // Stop forgets a waiting pair: no tick or "siguiente" of the old game
    // reaches the next one, whose cards are new.
    void detenerConUnaParejaEnEspera_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("pausa");
        QTest::newRow("automatic") << false << false;
        QTest::newRow("automatic, paused") << false << true;
        QTest::newRow("manual") << true << false;
        QTest::newRow("manual, paused") << true << true;
    }
    void detenerConUnaParejaEnEspera()
    {
        QFETCH(bool, manual);
        QFETCH(bool, pausa);
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16, manual ? Qt::ShiftModifier : Qt::NoModifier);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.NoPareja(1)));
        // Leaves the tick count at 1 when the game is stopped. If Stop did not clear it, the next
        // failed pair would go back after one tick instead of two.
        if (!manual)
            f.TmrVoltear_Timer();
        if (pausa)
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QVERIFY(!f.TmrVoltear->isActive());
        QVERIFY(!f.LBVoltear->isVisible());
        QCOMPARE(int(f.Juego().TicsVoltear()), 0);
        QCOMPARE(int(f.Juego().FichaVolver1()), -1);
        QCOMPARE(int(f.Juego().FichaVolver2()), -1);

        // Dealt without a modifier, so the new game is automatic even after a manual one, and its
        // failed pair is left to the timer.
        m.Jugar(4);
        QVERIFY(!f.TmrVoltear->isActive());
        QVERIFY(!f.LBVoltear->isVisible());
        // A failed pair of the new game gets its full two ticks.
        const int otra = m.NoPareja(1);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(otra));
        f.TmrVoltear_Timer();
        QCOMPARE(f.Shficha[otra]->BackColor(), AzulClaro);
        f.TmrVoltear_Timer();
        QCOMPARE(f.Shficha[otra]->BackColor(), Blanco);
    }

    // Manual mode is not a lasting setting: Pause clears it, and the modifier held on the next
    // Play chooses it again. Shift is used for this in other tests; here Control and Alt have the
    // same effect.
    void pausaYJugarEligenElModoDeNuevo()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(8, Qt::ControlModifier);
        QVERIFY(f.Juego().VolteoManual());
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        QVERIFY(!f.Juego().VolteoManual());
        f.ImMenu_MouseDown(0, Qt::RightButton, Qt::NoModifier);
        QVERIFY(!f.Juego().VolteoManual());
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        f.ImMenu_MouseDown(0, Qt::LeftButton, Qt::AltModifier);
        QVERIFY(f.Juego().VolteoManual());
    }

    // Pause stops the game clock but not the timer that turns cards back, so a pair that failed
    // just before the pause still goes face down during it.
    void unaPausaNoDetieneElVolteo()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(16);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.NoPareja(1)));
        m.ahora += std::chrono::milliseconds(10);
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        QVERIFY(!f.TmrTempo->isActive());
        QVERIFY(f.TmrVoltear->isActive());
        f.TmrVoltear_Timer();
        f.TmrVoltear_Timer();
        QCOMPARE(f.Shficha[1]->BackColor(), Blanco);
        f.ImFicha_Click(1); // paused
        QCOMPARE(int(f.Juego().Levantadas()), 0);
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        QVERIFY(f.TmrTempo->isActive());
        // Resuming must keep the time played before the pause: 10 ms, shown as one hundredth.
        QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 01"));
    }

    void pausaAntesDelPrimerClicArrancaElReloj()
    {
        Mesa m;
        m.Jugar(4);
        // A deal alone leaves the clock stopped until the first card is turned. Resuming after a
        // pause starts it as well, even with no card turned yet.
        m->ImMenu_MouseDown(1, Qt::LeftButton, {});
        QVERIFY(!m->TmrTempo->isActive());
        m->ImMenu_MouseDown(0, Qt::LeftButton, {});
        QVERIFY(m->TmrTempo->isActive());
    }

    // Visibility of the icons, labels and arrows in each game state.
    void estados_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<bool>("detenido");
        QTest::addColumn<bool>("pausado");
        QTest::addColumn<bool>("reloj");
        QTest::addColumn<QString>("visibles"); // play pause stop pausado arrows about
        QTest::newRow("stopped") << "detenido" << true << false << false << "100011";
        QTest::newRow("dealt") << "repartido" << false << false << false << "011000";
        QTest::newRow("running") << "jugando" << false << false << true << "011000";
        QTest::newRow("paused") << "pausado" << false << true << false << "101100";
        QTest::newRow("finished") << "terminado" << false << false << false << "001000";
        QTest::newRow("stopped again") << "otra vez" << true << false << false << "100011";
    }
    // Brings the game to the named state, then writes one digit for each control in a fixed order
    // and compares the whole string, so a failure shows all the controls at once. For example
    // "101100" means Play, Stop and the pause label.
    void estados()
    {
        QFETCH(QString, estado);
        QFETCH(bool, detenido);
        QFETCH(bool, pausado);
        QFETCH(bool, reloj);
        QFETCH(QString, visibles);
        Mesa m;
        FormPrincipal& f = *m;
        if (estado != "detenido")
            m.Jugar(4);
        // The click on a card is what starts the clock; without it the game would still be in the
        // dealt state.
        if (estado == "jugando" || estado == "pausado")
            f.ImFicha_Click(1);
        if (estado == "pausado")
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        // The last state is reached from a finished game, so the views and the time are not zero
        // before Stop and the reset below is really tested.
        if (estado == "terminado" || estado == "otra vez")
            m.Resolver();
        if (estado == "otra vez") {
            f.ImMenu_MouseDown(2, Qt::LeftButton, {});
            QCOMPARE(f.LBVistas->Caption(), QString("Vistas = 0"));
            QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 00"));
            QCOMPARE(f.NumFichas(), int16_t(0));
        }
        QCOMPARE(f.Juego().Detenido(), detenido);
        QCOMPARE(f.Juego().Pausado(), pausado);
        QCOMPARE(f.TmrTempo->isActive(), reloj);
        const QList<QWidget*> controles{f.ImMenu[0], f.ImMenu[1], f.ImMenu[2], f.LBPausado, f.ImUpDown[0], f.ImAcercade};
        QString vistos;
        for (QWidget* w : controles)
            vistos += w->isVisible() ? '1' : '0';
        QCOMPARE(vistos, visibles);
        // The pair of arrows has a single digit in the string, taken from the first, so the second
        // has to agree with it.
        QCOMPARE(f.ImUpDown[1]->isVisible(), f.ImUpDown[0]->isVisible());
    }

    // Stop clears the number of cards up but keeps the last first card, here 3. In the next game a
    // click on card 3 is taken for a second click on the same card and refused, until another card
    // has been turned up.
    void fichaAnteriorSobreviveADetener()
    {
        Mesa m;
        FormPrincipal& f = *m;
        // Before any game the value is 0, not the -1 that a completed turn leaves.
        QCOMPARE(int(f.Juego().FichaAnterior()), 0);
        m.Jugar(8);
        f.ImFicha_Click(3);
        f.ImMenu_MouseDown(2, Qt::LeftButton, {});
        QCOMPARE(int(f.Juego().FichaAnterior()), 3);
        QCOMPARE(int(f.Juego().Levantadas()), 0);
        m.Jugar(8);
        f.ImFicha_Click(3);
        QCOMPARE(int(f.Juego().Levantadas()), 0); // ignored...
        QVERIFY(f.TmrTempo->isActive()); // ...but the clock started
        // Once another card is up, the card is an ordinary second card.
        f.ImFicha_Click(int16_t(m.NoPareja(3)));
        QCOMPARE(int(f.Juego().Levantadas()), 1);
        f.ImFicha_Click(3);
        QCOMPARE(int(f.Juego().Vistas()), 1);
        // The waiting cards are kept in the order they were turned: the other card first, then 3.
        QCOMPARE(int(f.Juego().FichaVolver1()), m.NoPareja(3));
        QCOMPARE(int(f.Juego().FichaVolver2()), 3);
    }

    // Space paints yellow the frames of the cards not found yet, and the template's too, while
    // found cards stay red. Letting go starts a short wait, and the frames turn white when it
    // ends.
    void espacioIluminaLasCartasEnJuego()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(8);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.Pareja(1)));
        const int arriba = m.NoPareja(1) == m.Pareja(1) ? 2 : m.NoPareja(1);
        f.ImFicha_Click(int16_t(arriba));
        QCOMPARE(f.Shficha[arriba]->BackColor(), AzulClaro);

        QTest::keyPress(&f, Qt::Key_Space);
        // Card 1 counts as a pair with itself here, so it is expected red along with its partner.
        // The "&& k" keeps the template out of the red ones.
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(f.Shficha[k]->BackColor(), m.EsPareja(k, 1) && k ? RojoClaro : Amarillo);
        // X repeats a held key as release and press pairs; a release marked
        // as a repeat is not waited on at all.
        for (QEvent::Type tipo : {QEvent::KeyRelease, QEvent::KeyPress}) {
            // The last argument marks the event as an auto-repeat. It is sent first as a release
            // and then as a press, the order in which a held key repeats, and neither may start
            // the wait or change a frame.
            QKeyEvent repeticion(tipo, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QCoreApplication::sendEvent(&f, &repeticion);
            QVERIFY(!f.TmrEspacio->isActive());
            QCOMPARE(f.Shficha[arriba]->BackColor(), Amarillo);
        }
        QTest::keyRelease(&f, Qt::Key_Space);
        QVERIFY(f.TmrEspacio->isActive());
        f.TmrEspacio_Timer();
        // The card that is up had a blue frame before Space and gets a white one now. Its colour
        // is lost but not its turn, as the check of FichaAnterior below shows.
        for (int k = 0; k <= 8; ++k)
            QCOMPARE(f.Shficha[k]->BackColor(), m.EsPareja(k, 1) && k ? RojoClaro : Blanco);
        // A key that means nothing in the game changes nothing; the state of
        // the turn is untouched.
        QTest::keyClick(&f, Qt::Key_A);
        QTest::keyClick(&f, Qt::Key_F5);
        QCOMPARE(f.Shficha[arriba]->BackColor(), Blanco);
        QCOMPARE(int(f.Juego().FichaAnterior()), arriba);
    }

    void espacioSueltoSinMarca_data()
    {
        QTest::addColumn<QString>("sigue");
        QTest::addColumn<bool>("suelto");
        QTest::addColumn<uint>("libres");
        // X's own press, read after the release it came with.
        QTest::newRow("pulsación a los 30 ms") << "pulsación" << true << uint(Amarillo);
        QTest::newRow("nada") << "nada" << true << uint(Blanco);
        // Turned up after the release: it keeps the frame the turn gives it.
        QTest::newRow("carta levantada") << "carta" << true << uint(Blanco);
        QTest::newRow("ventana cerrada") << "cierre" << true << uint(Blanco);
        // The release goes to the window that took the keyboard.
        QTest::newRow("otra ventana, Space abajo") << "otra ventana" << false << uint(Blanco);
        QTest::newRow("ventana cerrada, Space abajo") << "cierre" << false << uint(Blanco);
    }

    // A release Qt does not mark as a repeat may still be half of one: the
    // frames stay yellow until no press has followed it within the wait.
    void espacioSueltoSinMarca()
    {
        QFETCH(QString, sigue);
        QFETCH(bool, suelto);
        QFETCH(uint, libres);
        Mesa m;
        FormPrincipal& f = *m;
        f.activateWindow();
        // The window has to be really active first, or there would be no loss of focus to notice
        // when the other window takes over.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        m.Jugar(8);
        f.ImFicha_Click(1);
        f.ImFicha_Click(int16_t(m.Pareja(1)));
        QTest::keyPress(&f, Qt::Key_Space);
        if (suelto) {
            QTest::keyRelease(&f, Qt::Key_Space);
            for (int k = 0; k <= 8; ++k)
                QCOMPARE(f.Shficha[k]->BackColor(), m.EsPareja(k, 1) && k ? RojoClaro : Amarillo);
            QVERIFY(f.TmrEspacio->isActive());
            QVERIFY(f.TmrEspacio->isSingleShot());
            // The wait must be longer than the 30 ms after which the repeated press may arrive, or
            // the frames would flicker to white between the two.
            QVERIFY(f.TmrEspacio->interval() > 30);
        }
        int arriba = 0;
        // Declared outside the branches so that the other window lives, and keeps the keyboard,
        // until the checks at the end are done.
        QWidget otra;
        if (sigue == "pulsación") {
            // This press has to cancel the wait, because yellow is expected in the second pass as
            // well.
            QTest::keyPress(&f, Qt::Key_Space);
        } else if (sigue == "nada") {
            f.TmrEspacio_Timer();
        } else if (sigue == "carta") {
            // The card is turned up while the wait is running. Its frame must be blue at once and
            // still blue after the wait, while the other free frames are white in both passes.
            arriba = m.NoPareja(1) == m.Pareja(1) ? 2 : m.NoPareja(1);
            f.ImFicha_Click(int16_t(arriba));
        } else if (sigue == "otra ventana") {
            otra.show();
            otra.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&otra));
        } else {
            f.close();
        }
        // At once, and once the wait has run out.
        for (bool espera : {false, true}) {
            // The second pass ends the wait by hand if it is still running, which catches a late
            // repaint that the first pass could not see.
            if (espera && f.TmrEspacio->isActive())
                f.TmrEspacio_Timer();
            // The variable arriba is 0 when no card was turned up, which is also the template's
            // index. The "&& k" stops the template from being expected blue in those cases.
            for (int k = 0; k <= 8; ++k)
                QCOMPARE(f.Shficha[k]->BackColor(),
                         m.EsPareja(k, 1) && k ? RojoClaro : k == arriba && k ? AzulClaro : libres);
        }
    }

    void espacioSinCartasPintaLaPlantilla()
    {
        Mesa m;
        // With no cards on the board the template is the one frame left to paint. New cards copy
        // it, so a yellow left there would show up in the next deal, even when that deal comes
        // before the wait has ended.
        m->Form_KeyDown(Qt::Key_Space);
        QCOMPARE(m->Shficha[0]->BackColor(), Amarillo);
        m->Form_KeyUp(Qt::Key_Space);
        m.Jugar(4);
        QCOMPARE(m->Shficha[3]->BackColor(), Blanco);
    }

    void parejasAsociadas()
    {
        Mesa m(CatalogoAsociado());
        FormPrincipal& f = *m;
        // Set before the deal, because it decides which photos are dealt: two different ones with
        // the same tag instead of the same photo twice.
        f.Juego().ParejasAsociadas = true;
        m.Jugar(8);
        std::map<int, int> veces;
        std::map<QString, int> grupos;
        for (int k = 1; k <= 8; ++k) {
            ++veces[m.Foto(k)];
            ++grupos[m.fotos.Image1[m.Foto(k)].Tag];
        }
        // The two counts together tell this mode from the ordinary one, where eight cards would
        // carry four photos.
        QCOMPARE(int(grupos.size()), 4); // two cards of each group
        QCOMPARE(int(veces.size()), 8); // every photo on exactly one card
        m.Resolver();
        QCOMPARE(int(f.Juego().Parejas()), 4);
        QCOMPARE(int(f.Juego().Vistas()), 4);
        QVERIFY(f.ImMenu[2]->isVisible() && !f.ImMenu[1]->isVisible());
    }

    void flechas()
    {
        Mesa m;
        FormPrincipal& f = *m;
        // The count starts at 16 and moves by two, so it stays even: up to 18 here, then twice
        // down to 14.
        f.ImUpDown_Click(0);
        QCOMPARE(f.LBNum->Caption(), QString("18"));
        f.ImUpDown_Click(1);
        f.ImUpDown_Click(1);
        QCOMPARE(f.LBNum->Caption(), QString("14"));

        // Held: four ticks only count, then one step a tick, one on release.
        f.ImUpDown_MouseDown(0, Qt::LeftButton);
        QVERIFY(f.tmrFlechas->isActive());
        for (int i = 0; i < 4; ++i)
            f.tmrFlechas_Timer();
        QCOMPARE(f.LBNum->Caption(), QString("14"));
        f.tmrFlechas_Timer();
        QCOMPARE(f.LBNum->Caption(), QString("16"));
        f.ImUpDown_MouseUp(0);
        QVERIFY(!f.tmrFlechas->isActive());
        QCOMPARE(int(f.ContadorFlechas), 0);
        // A release on the arrow is followed by its click, which is the step on release: 16
        // becomes 18.
        f.ImUpDown_Click(0);
        QCOMPARE(f.LBNum->Caption(), QString("18"));

        f.ImUpDown_MouseDown(1, Qt::RightButton);
        QVERIFY(!f.tmrFlechas->isActive());

        // Held for a long time the counter stays put and the count wraps.
        f.ElegirNumero(6);
        f.ImUpDown_MouseDown(1, Qt::LeftButton);
        // More ticks than a signed 16-bit counter can hold, so one that kept growing would not end
        // at 5.
        for (int i = 0; i < 40000; ++i)
            f.tmrFlechas_Timer();
        QCOMPARE(int(f.ContadorFlechas), 5);
        // The counts are the even numbers from 4 to 50. From 6 the first step gives 4, the second
        // wraps to 50, and the ten left of the twelve lead down to 30.
        f.ImUpDown_MouseUp(1);
        // 39996 steps down over the 24 counts is 12 steps back: 6 → 30.
        QCOMPARE(f.LBNum->Caption(), QString("30"));
    }

    void flechasConElRatonReal()
    {
        Mesa m;
        FormPrincipal& f = *m;
        // Here the events pass through the widgets, unlike in the test above, so the link from
        // mouse to handlers is covered too.
        QTest::mouseClick(f.ImUpDown[0], Qt::LeftButton);
        QCOMPARE(f.LBNum->Caption(), QString("18"));
        // The right button neither clicks nor repeats.
        QTest::mouseClick(f.ImUpDown[1], Qt::RightButton);
        QCOMPARE(f.LBNum->Caption(), QString("18"));
        QVERIFY(!f.tmrFlechas->isActive());
        // Pressed here, released elsewhere: no click, but the repeat stops.
        QTest::mousePress(f.ImUpDown[1], Qt::LeftButton);
        QVERIFY(f.tmrFlechas->isActive());
        // The point lies outside the arrow, so the release makes no click and the count stays at
        // 18. The arrow still has to hear of the release, or the repeat would run on.
        QTest::mouseRelease(f.ImUpDown[1], Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(!f.tmrFlechas->isActive());
        QCOMPARE(f.LBNum->Caption(), QString("18"));
    }

    // Two clicks on a picture, quick enough to be a double click or not. A
    // double click is press, release, click, release: one press. The arrows
    // alone count every press.
    void dobleClicEnLasImagenes_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("rapido");
        QTest::addColumn<QString>("despues");
        // Adds two rows for each control: what a double click leaves and what two separate clicks
        // leave. Where the two results are equal, the second click had no effect or, for the
        // arrows, counted both times.
        const auto filas = [](const char* nombre, const char* estado, const char* control, const char* doble,
                              const char* dos) {
            QTest::addRow("%s, double click", nombre) << estado << control << true << doble;
            QTest::addRow("%s, two clicks", nombre) << estado << control << false << dos;
        };
        // Two clicks deal and then pause, while a double click only deals. With Shift the manual
        // mode shows after the double click alone, since Pause clears it.
        filas("Play, stopped", "detenido", "ImMenu(0)", "repartido levantadas=0 n=16", "pausado levantadas=0 n=16");
        filas("Play with Shift, stopped", "detenido", "ImMenu(0)+Shift", "repartido manual levantadas=0 n=16",
              "pausado levantadas=0 n=16");
        // Pausing and resuming leaves the clock running even though no card was turned, so two
        // clicks on a fresh deal end in "jugando".
        filas("Pause, dealt", "repartido", "ImMenu(1)", "pausado levantadas=0 n=16", "jugando levantadas=0 n=16");
        filas("Pause, running", "jugando", "ImMenu(1)", "pausado levantadas=1 n=16", "jugando levantadas=1 n=16");
        filas("Play, paused", "pausado", "ImMenu(0)", "jugando levantadas=1 n=16", "pausado levantadas=1 n=16");
        filas("Stop, running", "jugando", "ImMenu(2)", "detenido levantadas=0 n=16", "detenido levantadas=0 n=16");
        filas("Stop, paused", "pausado", "ImMenu(2)", "detenido levantadas=0 n=16", "detenido levantadas=0 n=16");
        filas("Stop, finished", "terminado", "ImMenu(2)", "detenido levantadas=0 n=16", "detenido levantadas=0 n=16");
        filas("first card", "repartido", "carta 1", "jugando levantadas=1 n=16", "jugando levantadas=1 n=16");
        // In manual mode the second of two slow clicks takes the waiting card as the start of a
        // new turn, hence one card up. In automatic mode the waiting pair blocks it and nothing
        // changes.
        filas("second card of a failed pair, manual", "manual, una carta", "otra carta",
              "jugando manual levantadas=0 espera n=16", "jugando manual levantadas=1 espera n=16");
        filas("second card of a failed pair, automatic", "una carta", "otra carta",
              "jugando levantadas=0 espera n=16", "jugando levantadas=0 espera n=16");
        filas("second card of a pair", "una carta", "su pareja", "jugando levantadas=0 n=16",
              "jugando levantadas=0 n=16");
        // Both presses count at either speed: 16 goes to 20 with the up arrow and to 12 with the
        // down arrow.
        filas("up arrow", "detenido", "ImUpDown(0)", "detenido levantadas=0 n=20", "detenido levantadas=0 n=20");
        filas("down arrow", "detenido", "ImUpDown(1)", "detenido levantadas=0 n=12", "detenido levantadas=0 n=12");
        filas("about icon", "detenido", "ImAcercade", "detenido levantadas=0 n=16 acercade=1",
              "detenido levantadas=0 n=16 acercade=2");
    }
    void dobleClicEnLasImagenes()
    {
        QFETCH(QString, estado);
        QFETCH(QString, control);
        QFETCH(bool, rapido);
        QFETCH(QString, despues);
        Mesa m;
        FormPrincipal& f = *m;
        f.ElegirNumero(16);
        if (estado != "detenido")
            m.Jugar(16, estado.startsWith("manual") ? Qt::ShiftModifier : Qt::NoModifier);
        // The ending covers both "una carta" and "manual, una carta", which differ in the mode
        // chosen at the deal.
        if (estado == "jugando" || estado == "pausado" || estado.endsWith("una carta"))
            f.ImFicha_Click(1);
        if (estado == "pausado")
            f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        if (estado == "terminado")
            m.Resolver();

        // The whole map is built for every row, so the card entries must not index the lists while
        // no cards are on the board. They hold null then, and no stopped row asks for a card.
        const std::map<QString, QWidget*> controles{
            {"ImMenu(0)", f.ImMenu[0]},     {"ImMenu(0)+Shift", f.ImMenu[0]}, {"ImMenu(1)", f.ImMenu[1]},
            {"ImMenu(2)", f.ImMenu[2]},     {"ImUpDown(0)", f.ImUpDown[0]},   {"ImUpDown(1)", f.ImUpDown[1]},
            {"ImAcercade", f.ImAcercade},   {"carta 1", f.NumFichas() ? f.ImFicha[1] : nullptr},
            {"otra carta", f.NumFichas() ? f.ImFicha[m.NoPareja(1)] : nullptr},
            {"su pareja", f.NumFichas() ? f.ImFicha[m.Pareja(1)] : nullptr},
        };
        QWidget* w = controles.at(control);
        QVERIFY(w->isVisible());

        // The about window is modal; each opening is counted and closed.
        int acercade = 0;
        QTimer cerrar;
        // An open modal window holds up the test's own code, but timers still fire in its event
        // loop. The callback can therefore close the window, and without it the row would never
        // return.
        QObject::connect(&cerrar, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++acercade;
                modal->close();
            }
        });
        if (control == "ImAcercade")
            cerrar.start(0);

        DosClics(w, rapido ? Rapido : Lento, control.endsWith("+Shift") ? Qt::ShiftModifier : Qt::NoModifier);
        QString visto = EstadoVisto(f);
        if (control == "ImAcercade")
            visto += QString(" acercade=%1").arg(acercade);
        QCOMPARE(visto, despues);
        // Whatever the gesture, no auto-repeat is left running.
        QVERIFY(!f.tmrFlechas->isActive());
        if (estado.startsWith("manual") && rapido) {
            // "siguiente" turns back both cards of the pair.
            const int otra = m.NoPareja(1);
            f.LBVoltear_Click();
            QVERIFY(BocaAbajo(f, 1));
            QVERIFY(BocaAbajo(f, otra));
        }
    }

    void editor()
    {
        Mesa m;
        FormPrincipal& f = *m;
        f.LBNum_DblClick();
        QVERIFY(f.TB()->isVisible());
        QCOMPARE(f.TB()->text(), QString());
        // The label lies inside the score frame and the box does not, so the frame's offset is
        // added to place the box exactly over the number.
        QCOMPARE(f.TB()->Left(), f.LBNum->Left() + f.FrScore->Left());
        QCOMPARE(f.TB()->Top(), f.LBNum->Top() + f.FrScore->Top());
        for (QWidget* w : {static_cast<QWidget*>(f.ImMenu[0]), static_cast<QWidget*>(f.ImUpDown[0]),
                           static_cast<QWidget*>(f.ImUpDown[1]), static_cast<QWidget*>(f.ImAcercade)})
            QVERIFY(!w->isVisible());

        QTest::keyClicks(f.TB(), "7");
        // An odd number is refused: the box stays open with its text selected, so the next digit
        // typed replaces it.
        QTest::keyClick(f.TB(), Qt::Key_Return);
        QVERIFY(f.TB()->isVisible());
        QCOMPARE(f.TB()->selectedText(), QString("7"));
        QTest::keyClicks(f.TB(), "x5"); // the letter is dropped, the digit replaces the selection
        QCOMPARE(f.TB()->text(), QString("5"));
        QTest::keyClick(f.TB(), Qt::Key_Backspace);
        // The box holds "012" as typed, and the leading zero is lost when Enter turns it into the
        // count 12.
        QTest::keyClicks(f.TB(), "012");
        QCOMPARE(f.TB()->text(), QString("012")); // at most three characters
        QTest::keyClick(f.TB(), Qt::Key_Enter);
        QCOMPARE(f.LBNum->Caption(), QString("12"));
        QVERIFY(!f.TB()->isVisible());
        QVERIFY(f.ImMenu[0]->isVisible() && f.ImUpDown[0]->isVisible() && f.ImAcercade->isVisible());
        // Closing the box brings back the controls of a stopped game, not every icon.
        QVERIFY(!f.ImMenu[1]->isVisible() && !f.ImMenu[2]->isVisible());

        // A letter may come first; then Enter does nothing and letters drop.
        f.LBNum_DblClick();
        QTest::keyClicks(f.TB(), "ab");
        QCOMPARE(f.TB()->text(), QString("a"));
        QTest::keyClick(f.TB(), Qt::Key_Return);
        QVERIFY(f.TB()->isVisible());
        QCOMPARE(f.TB()->text(), QString("a"));
        // Escape is no character to filter: it closes the box, and the count
        // stays what it was, so a player who opened it by mistake is never
        // shut in.
        QTest::keyClick(f.TB(), Qt::Key_Escape);
        QVERIFY(!f.TB()->isVisible());
        QCOMPARE(f.LBNum->Caption(), QString("12"));
        QVERIFY(f.ImMenu[0]->isVisible() && f.ImUpDown[0]->isVisible() && f.ImAcercade->isVisible());
    }

    void elEditorNoSeAbreDuranteLaPartida()
    {
        Mesa m;
        m.Jugar(4);
        // Tried twice, once just after the deal and once paused, the second time with a real
        // double click on the label. The number of cards can be edited only while the game is
        // stopped.
        m->LBNum_DblClick();
        QVERIFY(!m->TB()->isVisible());
        m->ImMenu_MouseDown(1, Qt::LeftButton, {});
        QTest::mouseDClick(m->LBNum, Qt::LeftButton);
        QVERIFY(!m->TB()->isVisible());
    }

    // The label shows the time played, however few timer events arrived.
    void elRelojMideElTiempoYSeCongelaEnPausa()
    {
        Mesa m;
        FormPrincipal& f = *m;
        m.Jugar(4);
        f.ImFicha_Click(1);
        // This is 1 minute, 5 seconds and 429 ms. The label cuts to hundredths and shows 42; the
        // millisecond added next makes 430 and shows 43, so the cut part was not lost.
        m.ahora += std::chrono::milliseconds(65'429);
        QCOMPARE(f.LBTempo->Caption(), QString("00h 00m 00s 00")); // no timer event yet
        f.TmrTempo_Timer();
        QCOMPARE(f.LBTempo->Caption(), QString("00h 01m 05s 42"));
        m.ahora += std::chrono::milliseconds(1);
        f.ImMenu_MouseDown(1, Qt::LeftButton, {});
        // Paused: the label holds the exact time, and an hour away adds nothing.
        QCOMPARE(f.LBTempo->Caption(), QString("00h 01m 05s 43"));
        m.ahora += std::chrono::hours(1);
        f.ImMenu_MouseDown(0, Qt::LeftButton, {});
        // The time played goes from 65 430 to 65 440 ms, so the label ends in 44 and the hour
        // spent in pause is left out.
        m.ahora += std::chrono::milliseconds(10);
        f.TmrTempo_Timer();
        QCOMPARE(f.LBTempo->Caption(), QString("00h 01m 05s 44"));
        // The time is measured and not counted in ticks, so a late or missing tick delays the
        // label without making it wrong, and a coarse timer is enough.
        QCOMPARE(f.TmrTempo->interval(), FormPrincipal::IntervaloReloj);
        QCOMPARE(f.TmrTempo->timerType(), Qt::CoarseTimer);
    }
};

// Creates the QApplication that the widgets need before any test runs.
QTEST_MAIN(TstPartida)
#include "tst_partida.moc"
