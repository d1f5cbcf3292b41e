// FormPrincipal: start-up and the reset of the game state.
#include "window/FormPrincipal.h"

void FormPrincipal::Form_Load()
{
    // A second instance has already ended in main(), before any window.
    NumFotos = Fotos.UltimaFoto();
    ParejasAsociadas = false;
    CargarRecords();
    ReiniciarPartida();
}

void FormPrincipal::ReiniciarPartida()
{
    // Only the state: labels, timers and cards are the caller's to reset.
    FotoPrimera = -1;
    Levantadas = 0;
    Vistas = 0;
    Parejas = 0;
    Pausado = false;
    Detenido = true;
    Horas = 0;
    Minutos = 0;
    Segundos = 0;
    Decimas = 0;
    Centesimas = 0;
    TicsVoltear = 0;
    FichaVolver2 = -1;
    FichaVolver1 = -1;
}
