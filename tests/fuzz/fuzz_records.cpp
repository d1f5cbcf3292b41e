// Fuzz target for the hall-of-fame reader: whatever the bytes, reading
// never crashes, and a table that loads saves to a file that loads back to
// the same table, in the same bytes when saved again.
#include "apoyo/registros.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const auto tabla = LeerRecords(QByteArrayView(datos, static_cast<qsizetype>(tamano)));
    if (!tabla)
        return 0;
    if (tabla->empty() || tabla->size() > 32767)
        std::abort();
    const QByteArray guardado = EscribirRecords(*tabla);
    const auto otraVez = LeerRecords(guardado);
    if (!otraVez || *otraVez != *tabla || EscribirRecords(*otraVez) != guardado)
        std::abort();
    return 0;
}
