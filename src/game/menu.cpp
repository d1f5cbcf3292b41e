// FormPrincipal: the Play, Pause and Stop icons, and the close icon.
#include "game/numeros.h"
#include "window/FormPrincipal.h"

#include <QCoreApplication>

void FormPrincipal::ImMenu_MouseDown(int16_t index, Qt::MouseButton, Qt::KeyboardModifiers teclas)
{
    // Any press ends manual turn-back and hides "siguiente": a paused board
    // stays as it is. Play chooses the mode anew, and a failed pair still
    // waiting follows it, unless the timer is already turning it back.
    VolteoManual = false;
    LBVoltear->hide();
    switch (index) {
    case 0:
        Jugar();
        VolteoManual = (teclas & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
        if (FichaVolver1 != -1 && !TmrVoltear->isActive()) {
            if (VolteoManual)
                LBVoltear->show();
            else
                TmrVoltear->start();
        }
        break;
    case 1:
        Pausar();
        break;
    case 2:
        Detener();
        break;
    }
}

void FormPrincipal::Jugar()
{
    if (Detenido) {
        Repartir(CInt(LBNum->Caption().toDouble()));
        if (ParejasAsociadas)
            AsignarFotosAsociadas();
        else
            AsignarFotos();
        Detenido = false;
        ImMenu[2]->show();
    }
    // A game paused before its first card resumes with the clock running.
    if (Pausado) {
        TmrTempo->start();
        Pausado = false;
    }
    ImMenu[0]->hide();
    ImMenu[1]->show();
    LBPausado->hide();
    ImUpDown[0]->hide();
    ImUpDown[1]->hide();
    ImAcercade->hide();
}

void FormPrincipal::Pausar()
{
    ImMenu[0]->show();
    ImMenu[1]->hide();
    Pausado = true;
    // The turn-back timer keeps running: a failed pair still turns back.
    TmrTempo->stop();
    LBPausado->show();
}

void FormPrincipal::Detener()
{
    TmrVoltear->stop();
    TmrTempo->stop();
    ReiniciarPartida();
    LBVistas->setCaption(QStringLiteral("Vistas = 0"));
    LBTempo->setCaption(QStringLiteral("00h 00m 00s 00"));
    QuitarFichas();
    ImMenu[0]->show();
    ImMenu[1]->hide();
    ImUpDown[0]->show();
    ImUpDown[1]->show();
    ImAcercade->show();
    ImMenu[2]->hide();
    LBPausado->hide();
}

void FormPrincipal::ImCerrar_Click()
{
    // Closing the window saves the hall of fame.
    close();
    QCoreApplication::exit(0);
}
