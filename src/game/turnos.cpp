// FormPrincipal: the card click, turning a failed pair back, and its timer.
#include "game/numeros.h"
#include "records/FormRecords.h"
#include "window/FormPrincipal.h"

#include <QStringList>

void FormPrincipal::ImFicha_Click(int16_t i)
{
    if (Detenido || Pausado || TmrVoltear->isActive() || Shficha[i]->BackColor() == RojoClaro)
        return;
    // The first accepted click of a game starts the clock, even one that the
    // next guard ignores.
    if (!TmrTempo->isActive())
        TmrTempo->start();
    if (i == FichaAnterior)
        return;

    Incrementar(Levantadas);
    Shficha[i]->setBackColor(AzulClaro);
    QString foto = ImFicha[i]->Tag;
    QString grupo;
    if (ParejasAsociadas) {
        const QStringList partes = ImFicha[i]->Tag.split(QLatin1Char(','));
        foto = partes.value(0);
        grupo = partes.value(1);
    }
    PintarFicha(i, CInt(foto.toDouble()));

    if (Levantadas == 2) {
        bool pareja = foto.toDouble() == FotoPrimera;
        if (!pareja && ParejasAsociadas)
            pareja = ImFicha[FichaAnterior]->Tag.split(QLatin1Char(',')).value(1) == grupo;
        if (pareja) {
            Shficha[i]->setBackColor(RojoClaro);
            Shficha[FichaAnterior]->setBackColor(RojoClaro);
            Incrementar(Parejas);
        } else {
            FichaVolver2 = i;
            FichaVolver1 = FichaAnterior;
            if (VolteoManual)
                LBVoltear->show();
            else
                TmrVoltear->start();
        }
        Incrementar(Vistas);
        LBVistas->setCaption(QStringLiteral("Vistas = ") + QString::number(Vistas));
        Levantadas = 0;
        FichaAnterior = -1;
        FotoPrimera = -1;
    } else {
        Shficha[i]->setBackColor(AzulClaro);
        FichaAnterior = i;
        FotoPrimera = CInt(foto.toDouble());
    }

    if (Parejas == NumFichas() / 2) {
        TmrTempo->stop();
        ImMenu[0]->hide();
        ImMenu[1]->hide();
        LBPausado->hide();
        // Every card is found: a pair still stored must not come back.
        LBVoltear->hide();
        FichaVolver1 = -1;
        FichaVolver2 = -1;
        if (EsNuevoRecord()) {
            FormRecords& salon = Salon();
            salon.EsRecord = true;
            salon.NumRecord = CInt(LBNum->Caption().toDouble());
            salon.Mostrar();
        }
    }
}

void FormPrincipal::TmrVoltear_Timer()
{
    Incrementar(TicsVoltear);
    if (TicsVoltear == 2) {
        VoltearFichas();
        TicsVoltear = 0;
        TmrVoltear->stop();
    }
}

void FormPrincipal::LBVoltear_Click()
{
    VoltearFichas();
}

void FormPrincipal::VoltearFichas()
{
    // In manual mode play goes on while the pair waits: one of its cards
    // may have been found since, or be up again as the first card of the
    // turn in progress. Such a card stays face up.
    for (int16_t* ficha : {&FichaVolver2, &FichaVolver1}) {
        const int16_t i = *ficha;
        *ficha = -1;
        const bool primeraDelTurno = Levantadas == 1 && i == FichaAnterior;
        if (i < 1 || i > NumFichas() || Shficha[i]->BackColor() == RojoClaro || primeraDelTurno)
            continue;
        Shficha[i]->setBackColor(Blanco);
        PintarFicha(i, 0);
    }
    LBVoltear->hide();
}
