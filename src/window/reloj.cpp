// FormPrincipal: the game clock; one tick is one hundredth of a second.
#include "window/reloj.h"

#include "game/numeros.h"
#include "window/FormPrincipal.h"

namespace {
QString DosCifras(int x)
{
    return x < 10 ? QStringLiteral("0") + QString::number(x) : QString::number(x);
}
} // namespace

QString TextoReloj(int horas, int minutos, int segundos, int decimas, int centesimas)
{
    return DosCifras(horas) + QStringLiteral("h ") + DosCifras(minutos) + QStringLiteral("m ") +
           DosCifras(segundos) + QStringLiteral("s ") + QString::number(decimas) + QString::number(centesimas);
}

void AvanzarReloj(Reloj& r)
{
    if (++r.centesimas < 10)
        return;
    r.centesimas = 0;
    if (++r.decimas < 10)
        return;
    r.decimas = 0;
    if (++r.segundos < 60)
        return;
    r.segundos = 0;
    if (++r.minutos < 60)
        return;
    r.minutos = 0;
    Incrementar(r.horas);
}

void FormPrincipal::TmrTempo_Timer()
{
    // The clock counts timer events, never reads the time of day: a pause
    // or a stall simply adds nothing.
    Reloj r{Horas, Minutos, Segundos, Decimas, Centesimas};
    AvanzarReloj(r);
    Horas = r.horas;
    Minutos = r.minutos;
    Segundos = r.segundos;
    Decimas = r.decimas;
    Centesimas = r.centesimas;
    LBTempo->setCaption(TextoReloj(Horas, Minutos, Segundos, Decimas, Centesimas));
}
