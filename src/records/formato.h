// The hall-of-fame file as bytes: its entries, their times and the merge of
// new records into a stored table. Standard C++ alone, so that the save made
// inside exit(), when nothing of the toolkit may run, uses the same rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One line of the file; the name and the time are Windows-1252 bytes.
struct EntradaRecord {
    int16_t fichas = 0;
    std::string nombre;
    std::string tiempo;

    friend bool operator==(const EntradaRecord&, const EntradaRecord&) = default;
};

// The entries of a file, or nothing when any of it is malformed: an entry
// cut short, a count that is not a 16-bit whole number, anything after the
// last line end, no entry at all, or more than 32767 entries.
std::optional<std::vector<EntradaRecord>> LeerEntradas(std::string_view archivo);

// count,"name","time" and CR LF on every line.
std::string EscribirEntradas(const std::vector<EntradaRecord>& tabla);

// The longest name the name box takes, in characters and so in bytes.
inline constexpr int LargoMaximoNombreEnBytes = 200;

// The name rules on the file's bytes: what the name box lets through
// encodes to a name no longer than the limit, with no double quote and no
// control character (nor one of the bytes Windows-1252 leaves unassigned,
// which decode to control characters). Empty passes: the box may be empty.
bool NombreGuardableEnBytes(std::string_view nombre);

// A time exactly as the clock writes it.
bool TiempoDeReloj(std::string_view tiempo);

// A record the game itself could have written: an even count from 4 to
// `numFotos`, a name the box accepts (never empty: an empty box gives
// "Anónimo") and a clock time. Whatever else turns up in a record file was
// put there by someone else, and is not merged into the hall of fame.
bool RecordPosible(const EntradaRecord& r, int16_t numFotos);

// True when a new time beats a stored one: a stored time that is empty
// ("<…") or unreadable is beaten by any time; equal is not better.
bool MejoraTiempoEnBytes(std::string_view nuevo, std::string_view guardado);
// The same for a time already in hundredths of a second.
bool BateTiempo(int64_t centesimas, std::string_view guardado);

// The stored table with the new records put in where each still beats the
// entry for its count (the first entry of that count); a count the table
// lacks is added before the first larger count. Nothing else changes.
std::vector<EntradaRecord> MezclarEntradas(std::vector<EntradaRecord> guardada,
                                           const std::vector<EntradaRecord>& nuevos);
