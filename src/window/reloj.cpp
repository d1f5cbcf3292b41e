// The game clock's text.
#include "window/reloj.h"


namespace {
// Turns a game time into text: the overload taking hundredths splits the total into parts, and the
// five-part one pads and joins them.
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

QString TextoReloj(int64_t centesimas)
{
    const int64_t segundos = centesimas / 100;
    // 6542 hundredths make 65 seconds: 0 hours, 1 minute, 5 seconds, digits 4 and 2.
    return TextoReloj(static_cast<int>(segundos / 3600), static_cast<int>(segundos / 60 % 60),
                      static_cast<int>(segundos % 60), static_cast<int>(centesimas / 10 % 10),
                      static_cast<int>(centesimas % 10));
}
