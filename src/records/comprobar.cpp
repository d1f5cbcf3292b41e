#include "records/comprobar.h"

#include <QRegularExpression>

#include <limits>

std::optional<qint64> CentesimasDeReloj(const QString& reloj)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{2,})h ([0-5][0-9])m ([0-5][0-9])s ([0-9]{2})$"));
    const auto m = forma.match(reloj);
    if (!m.hasMatch())
        return std::nullopt;
    bool cabe = false;
    qint64 horas = m.capturedView(1).toLongLong(&cabe);
    // Hours no clock can reach still compare as later than any it can.
    constexpr qint64 horasMaximas = std::numeric_limits<qint64>::max() / 360000 - 1;
    if (!cabe || horas > horasMaximas)
        horas = horasMaximas;
    return ((horas * 60 + m.capturedView(2).toInt()) * 60 + m.capturedView(3).toInt()) * 100 +
           m.capturedView(4).toInt();
}

bool EsNuevoRecord(const std::vector<TipoRecord>& tabla, const QString& numFichas, const QString& reloj)
{
    const TipoRecord* guardado = nullptr;
    for (const TipoRecord& r : tabla)
        if (QString::number(r.NumFichas) == numFichas) {
            guardado = &r;
            break;
        }
    return guardado && MejoraTiempo(reloj, guardado->Tiempo);
}

bool MejoraTiempo(const QString& nuevo, const QString& guardado)
{
    if (guardado.startsWith(QLatin1Char('<')))
        return true;
    const auto anterior = CentesimasDeReloj(guardado);
    if (!anterior)
        return true;
    const auto reloj = CentesimasDeReloj(nuevo);
    return reloj && *reloj < *anterior;
}
