// The hall of fame as its window shows it: pages, arrows and rows, with no widget.
#include "records/vista.h"

#include "game/numeros.h"
#include "records/tiempo_hablado.h"

#include <algorithm>

int IndiceRecord(const std::vector<TipoRecord>& tabla, int16_t numFichas)
{
    const auto r = std::find_if(tabla.begin(), tabla.end(),
                                [&](const TipoRecord& e) { return e.NumFichas == numFichas; });
    return r == tabla.end() ? -1 : static_cast<int>(r - tabla.begin());
}

bool CuentaElegible(int16_t numFichas, int16_t numFotos)
{
    return numFichas % 2 == 0 && numFichas >= 4 && numFichas <= numFotos;
}

VistaSalon::VistaSalon(int entradas, int caben, bool esRecord, int indiceRecord)
    : entradas(std::max(entradas, 0))
    , esRecord(esRecord)
    , indiceRecord(esRecord && indiceRecord >= 0 && indiceRecord < entradas ? indiceRecord : -1)
{
    mitad = CInt((this->entradas - 1) / 2.0);
    porPagina = mitad + 1 > caben ? std::max(1, caben) : 0;
    if (porPagina > 0)
        Mostrar(std::max(this->indiceRecord, 0) / porPagina);
    else
        Mostrar(this->indiceRecord > mitad ? 1 : 0);
    if (FilaRecord() != -1)
        nombre = Nombre::Abierto;
}

int VistaSalon::Paginas() const
{
    // The two halves make two pages, unless the second is empty: it cannot
    // be reached, and a reader told "página 1 de 2" would look for it.
    if (porPagina == 0)
        return entradas > mitad + 1 ? 2 : 1;
    return std::max(1, (entradas + porPagina - 1) / porPagina);
}

void VistaSalon::Mostrar(int p)
{
    pagina = std::clamp(p, 0, Paginas() - 1);
    if (porPagina > 0) {
        primera = pagina * porPagina;
        cuantas = std::max(0, std::min(porPagina, entradas - primera));
    } else if (pagina == 0) {
        primera = 0;
        cuantas = std::min(mitad + 1, entradas);
    } else {
        primera = mitad + 1;
        cuantas = std::max(0, entradas - primera);
    }
}

bool VistaSalon::FlechaVisible(int i) const
{
    // In record mode the page cannot be changed.
    if (esRecord)
        return false;
    if (i == 0)
        return pagina > 0;
    // A table whose second half is empty has no second page to go to, and
    // an empty page would offer no way back.
    if (porPagina == 0)
        return pagina == 0 && entradas > mitad + 1;
    return pagina < Paginas() - 1;
}

void VistaSalon::Pasar(int i)
{
    if (!FlechaVisible(i))
        return;
    Mostrar(pagina + (i == 0 ? -1 : 1));
}

int VistaSalon::FilaRecord() const
{
    if (indiceRecord < primera || indiceRecord >= primera + cuantas)
        return -1;
    return indiceRecord - primera + 1;
}

void VistaSalon::GuardarNombre()
{
    if (nombre == Nombre::Abierto)
        nombre = Nombre::Guardado;
}

void VistaSalon::DescartarNombre()
{
    if (nombre == Nombre::Abierto)
        nombre = Nombre::Descartado;
}

QString NombreFilaRecord(const QString& numero, const QString& nombre, const QString& tiempo)
{
    QString quien = nombre.trimmed();
    // The file's marker of an empty entry is read as a word, not as signs.
    if (quien.size() >= 2 && quien.startsWith(QLatin1Char('<')) && quien.endsWith(QLatin1Char('>'))) {
        quien = quien.mid(1, quien.size() - 2).trimmed();
        if (quien == QStringLiteral("Vacío"))
            quien = QStringLiteral("vacío");
    }
    // An entry without a record has no time worth reading out.
    if (tiempo.trimmed().startsWith(QLatin1Char('<')))
        return QStringLiteral("%1 cartas, %2").arg(numero.trimmed(), quien);
    return QStringLiteral("%1 cartas, %2, %3").arg(numero.trimmed(), quien, RelojHablado(tiempo.trimmed()));
}
