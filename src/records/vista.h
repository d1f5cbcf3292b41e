// The hall of fame as its window shows it, with no widget: which entries
// are on view, where the arrows lead, which row holds a new record and
// whether its name is still being typed.
#pragma once

#include "records/tabla.h"

#include <QString>

#include <cstdint>
#include <vector>

// The first entry of the table for a card count, or -1 when it has none.
int IndiceRecord(const std::vector<TipoRecord>& tabla, int16_t numFichas);

// Whether a row's double click may deal its count: a hand-edited file may
// hold counts no game can be dealt with; they are shown, not chosen.
bool CuentaElegible(int16_t numFichas, int16_t numFotos);

// The pages of a table. While the table's two halves fit the screen, the
// first half (entries 0 to m, m = (entradas - 1) / 2 rounded half to even)
// and the second (m + 1 to the last) are the two pages; a table too tall
// for that is shown in pages of equal height that fit, as many as it takes.
// In record mode the page of the record opens and cannot be changed, and
// the name box is open over the record's row until Enter stores the name or
// Escape drops it.
class VistaSalon {
public:
    VistaSalon() = default;
    // `entradas`: the table's size; `caben`: the rows one page may hold on
    // this screen; `indiceRecord`: the record's entry (record mode), or -1.
    VistaSalon(int entradas, int caben, bool esRecord, int indiceRecord);

    int Primera() const { return primera; }
    int Cuantas() const { return cuantas; }
    // Whether ImFlechas(i) shows: 0 leads back, 1 on.
    bool FlechaVisible(int i) const;
    // Rows of each page when the two halves do not fit; 0 while they do.
    int FilasPorPagina() const { return porPagina; }
    int Pagina() const { return pagina; }
    // The pages a player can turn to.
    int Paginas() const;

    // The click on ImFlechas(i): one page back (0) or on (1). Past either
    // end, and in record mode, the page stays.
    void Pasar(int i);

    bool EsRecord() const { return esRecord; }
    int IndiceRecord() const { return indiceRecord; }
    // The row (from 1) of the record on view, -1 when there is none.
    int FilaRecord() const;
    // The table entry shown on a row (from 1).
    int IndiceDeFila(int fila) const { return primera + fila - 1; }

    bool NombreAbierto() const { return nombre == Nombre::Abierto; }
    bool NombreGuardado() const { return nombre == Nombre::Guardado; }
    // Enter with a name, and Escape: either closes the name box.
    void GuardarNombre();
    void DescartarNombre();

private:
    void Mostrar(int p);

    int entradas = 0;
    int mitad = 0;
    int porPagina = 0;
    int pagina = 0;
    int primera = 0;
    int cuantas = 0;
    bool esRecord = false;
    int indiceRecord = -1;
    enum class Nombre { Ninguno, Abierto, Guardado, Descartado } nombre = Nombre::Ninguno;
};

// A hall-of-fame row, "16 cartas, Anónimo, 1 minuto 5,42 segundos", from the
// captions of its three cells; an entry without a record reads "6 cartas,
// vacío".
QString NombreFilaRecord(const QString& numero, const QString& nombre, const QString& tiempo);
