// The hall-of-fame file as bytes.
#include "records/formato.h"

#include "game/reloj.h"

#include <algorithm>
#include <limits>

namespace {

// Reads the fields of the file one by one.
class Lector {
public:
    // Only a view is kept, so the text must outlive the reader and each field it hands out.
    explicit Lector(std::string_view texto)
        : t(texto)
    {
    }

    bool AlFinal() const { return p >= t.size(); }

    // The next field, or nothing if the file ends before it or it is
    // malformed.
    std::optional<std::string_view> Campo()
    {
        // Spaces before a field are dropped, quoted or not. If only spaces are left, there is no
        // field, so blanks after the last line end make the whole file malformed.
        while (p < t.size() && t[p] == ' ')
            ++p;
        if (p >= t.size())
            return std::nullopt;
        if (t[p] == '"') {
            // Commas and line ends between the quotes belong to the value, and so do spaces at
            // either end.
            const size_t inicio = ++p;
            const size_t cierre = t.find('"', inicio);
            if (cierre == std::string_view::npos)
                return std::nullopt;
            p = cierre + 1;
            // Whatever follows the closing quote up to the separator is not
            // part of the value.
            while (p < t.size() && !EsSeparador(t[p]))
                ++p;
            Separador();
            return t.substr(inicio, cierre - inicio);
        }
        const size_t inicio = p;
        while (p < t.size() && !EsSeparador(t[p])) {
            // The writer would quote it and the quote would end the field:
            // such a file could never be saved back as it was read.
            if (t[p] == '"')
                return std::nullopt;
            ++p;
        }
        size_t fin = p;
        // An unquoted field also loses its trailing spaces; one with nothing before its separator
        // comes back as an empty view, which is not the same as no field.
        while (fin > inicio && t[fin - 1] == ' ')
            --fin;
        Separador();
        return t.substr(inicio, fin - inicio);
    }

private:
    static bool EsSeparador(char c) { return c == ',' || c == '\r' || c == '\n'; }

    // A comma, or one line end: CR LF, CR or LF.
    void Separador()
    {
        if (p >= t.size())
            return;
        // CR LF must go as one: a leftover LF would be read as an empty field, and the next
        // entry's count would be refused.
        if (t[p] == '\r' && p + 1 < t.size() && t[p + 1] == '\n')
            ++p;
        ++p;
    }

    std::string_view t;
    size_t p = 0;
};

// Takes digits with one optional sign; an empty field or a lone sign is no number.
std::optional<int16_t> NumeroEntero(std::string_view campo)
{
    size_t i = 0;
    const bool negativo = !campo.empty() && campo[0] == '-';
    if (!campo.empty() && (campo[0] == '-' || campo[0] == '+'))
        ++i;
    if (i == campo.size())
        return std::nullopt;
    long valor = 0;
    for (; i < campo.size(); ++i) {
        if (campo[i] < '0' || campo[i] > '9')
            return std::nullopt;
        valor = valor * 10 + (campo[i] - '0');
        // Checked at each digit, so the value never passes 327689 and cannot overflow however long
        // the field is. 32768 itself goes on, because with a minus sign it is valid; the range
        // check below refuses it without one.
        if (valor > 32768)
            return std::nullopt;
    }
    if (negativo)
        valor = -valor;
    if (valor < std::numeric_limits<int16_t>::min() || valor > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(valor);
}


} // namespace

// Entries are counted by fields, three to each, since the reader treats a comma and a line end
// alike. The first bad field discards the whole table, not just its entry.
std::optional<std::vector<EntradaRecord>> LeerEntradas(std::string_view archivo)
{
    std::vector<EntradaRecord> tabla;
    Lector lector(archivo);
    while (!lector.AlFinal()) {
        // Tested only while text remains, so a file of exactly 32767 entries still loads.
        if (tabla.size() == static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            return std::nullopt;
        const auto numero = lector.Campo();
        if (!numero)
            return std::nullopt;
        const auto fichas = NumeroEntero(*numero);
        if (!fichas)
            return std::nullopt;
        const auto nombre = lector.Campo();
        if (!nombre)
            return std::nullopt;
        const auto tiempo = lector.Campo();
        if (!tiempo)
            return std::nullopt;
        tabla.push_back({*fichas, std::string(*nombre), std::string(*tiempo)});
    }
    // Every reader of the table expects at least one entry.
    if (tabla.empty())
        return std::nullopt;
    return tabla;
}

// Nothing is escaped: a double quote inside a name would end the field early when read back, so
// names must have passed NombreGuardableEnBytes.
std::string EscribirEntradas(const std::vector<EntradaRecord>& tabla)
{
    std::string archivo;
    for (const EntradaRecord& r : tabla) {
        archivo += std::to_string(r.fichas);
        archivo += ",\"";
        archivo += r.nombre;
        archivo += "\",\"";
        archivo += r.tiempo;
        archivo += "\"\r\n";
    }
    return archivo;
}

bool NombreGuardableEnBytes(std::string_view nombre)
{
    if (nombre.size() > static_cast<size_t>(LargoMaximoNombreEnBytes))
        return false;
    return std::none_of(nombre.begin(), nombre.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would compare as negative, and accented letters
        // would be refused as control characters.
        const auto b = static_cast<unsigned char>(c);
        return b == '"' || b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
    });
}

bool TiempoDeReloj(std::string_view tiempo)
{
    // Parsing alone is not enough: the value is written out again and must give the same text,
    // which rules out other spellings of the same time.
    const auto centesimas = CentesimasDeTiempo(tiempo);
    return centesimas && TextoReloj(*centesimas) == tiempo;
}

bool RecordPosible(const EntradaRecord& r, int16_t numFotos)
{
    return r.fichas >= 4 && r.fichas <= numFotos && r.fichas % 2 == 0 && !r.nombre.empty() &&
           NombreGuardableEnBytes(r.nombre) && TiempoDeReloj(r.tiempo);
}

bool BateTiempo(int64_t centesimas, std::string_view guardado)
{
    if (!guardado.empty() && guardado[0] == '<')
        return true;
    const auto anterior = CentesimasDeTiempo(guardado);
    return !anterior || centesimas < *anterior;
}

bool MejoraTiempoEnBytes(std::string_view nuevo, std::string_view guardado)
{
    if (!guardado.empty() && guardado[0] == '<')
        return true;
    const auto reloj = CentesimasDeTiempo(nuevo);
    // Settled before the new time is looked at; only against a readable stored time must the new
    // one be readable too.
    if (!CentesimasDeTiempo(guardado))
        return true;
    return reloj && BateTiempo(*reloj, guardado);
}

// Works on its own copy of the stored table. Records are merged in order, so a second one for the
// same count must beat the first.
std::vector<EntradaRecord> MezclarEntradas(std::vector<EntradaRecord> guardada,
                                           const std::vector<EntradaRecord>& nuevos)
{
    for (const EntradaRecord& r : nuevos) {
        const auto igual = std::find_if(guardada.begin(), guardada.end(),
                                        [&](const EntradaRecord& e) { return e.fichas == r.fichas; });
        if (igual != guardada.end()) {
            // A tie keeps the stored name, so merging a record that is already in the table
            // changes nothing.
            if (MejoraTiempoEnBytes(r.tiempo, igual->tiempo)) {
                igual->nombre = r.nombre;
                igual->tiempo = r.tiempo;
            }
            continue;
        }
        // A file that could hold no more would not load again.
        if (guardada.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            continue;
        // With counts 4 and 8 stored, a new 6 goes in before the 8; with no larger count it goes
        // at the end.
        const auto mayor = std::find_if(guardada.begin(), guardada.end(),
                                        [&](const EntradaRecord& e) { return e.fichas > r.fichas; });
        guardada.insert(mayor, r);
    }
    return guardada;
}
