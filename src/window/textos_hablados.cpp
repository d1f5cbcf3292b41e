// The words screen readers hear for the cards, the deal, times and the state.
#include "window/textos_hablados.h"

#include "game/partida.h"
#include "game/reparto.h"

#include <QStringList>

#include <utility>

// Builds the Spanish phrases for cards, deals and game state from the arguments alone, keeping
// nothing between calls. A card's name takes its photo wording from this function, which falls
// back to the number when the description is empty. A card's place and the deal's shape both rest
// on ColumnasReparto, so the rows and columns spoken agree with the shape announced.
QString CaraHablada(int16_t foto, const QString& descripcion)
{
    return descripcion.isEmpty() ? QStringLiteral("foto %1").arg(foto) : descripcion;
}

QString NombreCarta(int16_t fila, int16_t columna, int16_t foto, bool emparejada, const QString& descripcion)
{
    QStringList partes;
    if (fila > 0)
        partes << QStringLiteral("fila %1").arg(fila);
    if (columna > 0)
        partes << QStringLiteral("columna %1").arg(columna);
    const QString lugar = partes.join(QStringLiteral(", "));
    // Tested before emparejada, so a photo of 0 ends the name at the place even when that flag is
    // set.
    if (foto == 0)
        return lugar;
    if (emparejada)
        return lugar + QStringLiteral(", emparejada");
    return lugar + QStringLiteral(", ") + CaraHablada(foto, descripcion);
}

Lugar LugarDeCarta(int16_t n, int16_t i)
{
    const int16_t c = ColumnasReparto(n);
    if (c == 0 || i < 1)
        return {};
    // Cards count from 1, so i drops by one before dividing: with 3 columns, card 8 gives row 7 /
    // 3 + 1 = 3 and column 7 % 3 + 1 = 2.
    return {static_cast<int16_t>((i - 1) / c + 1), static_cast<int16_t>((i - 1) % c + 1)};
}

QString FormaDelReparto(int16_t n)
{
    const int16_t c = ColumnasReparto(n);
    if (n <= 0 || c == 0)
        return QStringLiteral("Sin cartas");
    // Division rounded up: 8 cards in 3 columns give (8 + 2) / 3 = 3 rows, which leaves 8 - 2 * 3
    // = 2 in the last.
    const int filas = (n + c - 1) / c;
    const int ultima = n - (filas - 1) * c;
    QString forma = QStringLiteral("%1 cartas, %2 %3 de %4")
                        .arg(n)
                        .arg(filas)
                        .arg(filas == 1 ? QStringLiteral("fila") : QStringLiteral("filas"))
                        .arg(c);
    if (ultima != c)
        forma += QStringLiteral(", la última de %1").arg(ultima);
    return forma;
}

QString FraseEstado(const Situacion& s)
{
    switch (static_cast<Estado>(s.estado)) {
    case Estado::Detenido:
        return QStringLiteral("Sin partida, %1 cartas.").arg(s.numeroElegido);
    case Estado::Terminado:
        return QStringLiteral("Partida terminada: %1, Vistas %2.").arg(TiempoHablado(s.centesimas, true)).arg(s.vistas);
    case Estado::Repartido:
    case Estado::Jugando:
    case Estado::Pausado:
        break;
    }
    // The pairs dealt are half the cards: 16 cards with 3 pairs found leave 5.
    QString frase = QStringLiteral("%1. Vistas %2. %3 %4, faltan %5.")
                        .arg(TiempoHablado(s.centesimas))
                        .arg(s.vistas)
                        .arg(s.parejas)
                        .arg(s.parejas == 1 ? QStringLiteral("pareja") : QStringLiteral("parejas"))
                        .arg(s.cartas / 2 - s.parejas);
    if (static_cast<Estado>(s.estado) == Estado::Pausado)
        frase += QStringLiteral(" En pausa.");
    if (s.manual)
        frase += QStringLiteral(" Vuelta manual.");
    if (s.siguiente)
        frase += QStringLiteral(" Pulsa siguiente, tecla %1.").arg(QLatin1Char(TeclaSiguiente));
    return frase;
}

QString NombreVistas(const QString& caption)
{
    QString nombre = caption;
    return nombre.replace(QStringLiteral(" = "), QStringLiteral(": "));
}

QString TextoConTeclas(const char* texto)
{
    QString t = QString::fromUtf8(texto);
    // The closing brace is part of each search text, so {bocaAbajo} cannot match inside
    // {bocaAbajoAtras}, whatever the order.
    for (const auto& [nombre, tecla] : {std::pair{"{estado}", TeclaEstado}, std::pair{"{siguiente}", TeclaSiguiente},
                                        std::pair{"{bocaAbajo}", TeclaBocaAbajo},
                                        std::pair{"{bocaAbajoAtras}", TeclaBocaAbajoAtras},
                                        std::pair{"{mesa}", TeclaMesa}})
        t.replace(QLatin1String(nombre), QString(QLatin1Char(tecla)));
    return t;
}
