// The hall-of-fame file read and written as tables of text, for tests and
// benchmarks that set up or look at a file; the game itself goes through
// its store.
#pragma once

#include "records/tabla.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string_view>
#include <vector>

inline std::optional<std::vector<TipoRecord>> LeerRecords(QByteArrayView archivo)
{
    const auto entradas = LeerEntradas(std::string_view(archivo.data(), static_cast<size_t>(archivo.size())));
    if (!entradas)
        return std::nullopt;
    return RecordsDe(*entradas);
}

inline QByteArray EscribirRecords(const std::vector<TipoRecord>& tabla)
{
    return QByteArray::fromStdString(EscribirEntradas(EntradasDe(tabla)));
}

inline std::vector<TipoRecord> MezclarRecords(const std::vector<TipoRecord>& guardada,
                                              const std::vector<TipoRecord>& nuevos)
{
    return RecordsDe(MezclarEntradas(EntradasDe(guardada), EntradasDe(nuevos)));
}
