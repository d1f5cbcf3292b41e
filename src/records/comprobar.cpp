// Whether a finished game beats the hall of fame.
#include "records/comprobar.h"


std::optional<qint64> CentesimasDeReloj(const QString& reloj)
{
    // The view passed on owns no bytes, so the converted text is held in a local that outlives the
    // call.
    const QByteArray bytes = AWindows1252(reloj);
    return CentesimasDeTiempo(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

bool EsNuevoRecord(const std::vector<TipoRecord>& tabla, const QString& numFichas, const QString& reloj)
{
    const TipoRecord* guardado = nullptr;
    // Counts are compared as decimal text, so "08" does not match an entry of 8.
    for (const TipoRecord& r : tabla)
        if (QString::number(r.NumFichas) == numFichas) {
            guardado = &r;
            break;
        }
    // With no matching entry the pointer is still null, and the answer is false without either
    // time being parsed.
    return guardado && MejoraTiempo(reloj, guardado->Tiempo);
}

bool MejoraTiempo(const QString& nuevo, const QString& guardado)
{
    const QByteArray n = AWindows1252(nuevo);
    const QByteArray g = AWindows1252(guardado);
    return MejoraTiempoEnBytes(std::string_view(n.constData(), static_cast<size_t>(n.size())),
                               std::string_view(g.constData(), static_cast<size_t>(g.size())));
}
