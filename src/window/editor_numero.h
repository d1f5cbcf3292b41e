// The card-count editor's keys: digits and Backspace, and Enter on an even
// count from 4 to the number of photos.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Character codes the editor looks at besides the digits.
inline constexpr int CodigoRetroceso = 8;
inline constexpr int CodigoIntro = 13;
inline constexpr int CodigoEscape = 27;

// What a key typed into the count editor does, given the text before it.
struct TeclaEditor {
    bool descartar = false;         // the key does not reach the box
    std::optional<int16_t> aceptado; // Enter on a valid count
    bool seleccionar = false;        // Enter on a wrong count: select it for retyping
};
TeclaEditor FiltrarTeclaEditor(const QString& texto, int codigo, int16_t numFotos);
