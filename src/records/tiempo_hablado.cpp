// Times as a screen reader says them.
#include "records/tiempo_hablado.h"

#include "game/reloj.h"

#include <QStringList>

QString TiempoHablado(int64_t centesimas, bool conCentesimas)
{
    const int64_t segundos = centesimas / 100;
    const int64_t horas = segundos / 3600;
    const int64_t minutos = segundos / 60 % 60;
    const int64_t resto = segundos % 60;
    const auto unidad = [](int64_t x, const char* una, const char* varias) {
        return QStringLiteral("%1 %2").arg(x).arg(QString::fromUtf8(x == 1 ? una : varias));
    };
    QStringList partes;
    if (horas > 0)
        partes << unidad(horas, "hora", "horas");
    if (minutos > 0)
        partes << unidad(minutos, "minuto", "minutos");
    if (conCentesimas) {
        const int64_t cien = centesimas % 100;
        partes << QStringLiteral("%1,%2 segundos").arg(resto).arg(cien, 2, 10, QLatin1Char('0'));
    } else if (resto > 0 || partes.isEmpty()) {
        partes << unidad(resto, "segundo", "segundos");
    }
    return partes.join(QLatin1Char(' '));
}

QString RelojHablado(const QString& reloj)
{
    // Only a text the clock itself writes back the same is read as a time:
    // hours past what a number holds, or written with extra zeros, are not.
    const std::string texto = reloj.toStdString();
    const auto centesimas = CentesimasDeTiempo(texto);
    if (!centesimas || TextoReloj(*centesimas) != texto)
        return reloj;
    return TiempoHablado(*centesimas, true);
}
