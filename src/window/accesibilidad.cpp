// FormPrincipal: what screen readers call each control and card, and what
// pressing them does.
#include "window/accesibilidad.h"

#include "game/reparto.h"
#include "window/FormPrincipal.h"

QString CaraHablada(int16_t foto, const QString& descripcion)
{
    return descripcion.isEmpty() ? QStringLiteral("foto %1").arg(foto) : descripcion;
}

QString NombreCarta(int16_t fila, int16_t columna, int16_t foto, bool emparejada, const QString& descripcion)
{
    const QString lugar = QStringLiteral("fila %1, columna %2").arg(fila).arg(columna);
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
    return {static_cast<int16_t>((i - 1) / c + 1), static_cast<int16_t>((i - 1) % c + 1)};
}

QString FormaDelReparto(int16_t n)
{
    const int16_t c = ColumnasReparto(n);
    if (n <= 0 || c == 0)
        return QStringLiteral("Sin cartas");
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

QString TiempoHablado(int64_t centesimas, bool conCentesimas)
{
    const int64_t segundos = centesimas / 100;
    const int64_t horas = segundos / 3600;
    const int64_t minutos = segundos / 60 % 60;
    const int64_t resto = segundos % 60;
    const auto unidad = [](int64_t x, const char* una, const char* varias) {
        return QStringLiteral("%1 %2").arg(x).arg(QString::fromUtf8(x == 1 ? una : varias));
    };
    QStringList partes;
    if (horas > 0)
        partes << unidad(horas, "hora", "horas");
    if (minutos > 0)
        partes << unidad(minutos, "minuto", "minutos");
    if (conCentesimas) {
        const int64_t cien = centesimas % 100;
        partes << QStringLiteral("%1,%2 segundos").arg(resto).arg(cien, 2, 10, QLatin1Char('0'));
    } else if (resto > 0 || partes.isEmpty()) {
        partes << unidad(resto, "segundo", "segundos");
    }
    return partes.join(QLatin1Char(' '));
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

void FormPrincipal::PrepararAccesibilidad()
{
    // Pictures are buttons and labels static text unless told otherwise; the
    // menu icons, the about icon and the close icon are named by their tooltips.
    // The score strip has no name: a reader would say it every time the
    // keys enter it.
    ImUpDown[0]->NombreAccesible = [] { return QStringLiteral("Más cartas"); };
    ImUpDown[1]->NombreAccesible = [] { return QStringLiteral("Menos cartas"); };
    LBNumTit->NombreAccesible = [] { return QStringLiteral("Número"); };
    LBNum->NombreAccesible = [this] { return QStringLiteral("Número de cartas: ") + LBNum->Caption(); };
    LBNum->AccionAccesible = Accion::DobleClick;
    LBTempo->NombreAccesible = [this] { return QStringLiteral("Tiempo: ") + LBTempo->Caption(); };
    LBTempo->AccionAccesible = Accion::Click;
    LBVistas->NombreAccesible = [this] { return NombreVistas(LBVistas->Caption()); };
    LBVoltear->AccionAccesible = Accion::Click;
    // The tooltips name the mouse; the descriptions name the keys as well.
    LBNum->Descripcion = QStringLiteral("Intro o doble clic para escribirlo");
    LBTempo->Descripcion = QStringLiteral("Intro o clic para ir al salón de la fama. Tecla %1: estado de la partida")
                               .arg(QLatin1Char(TeclaEstado));
    LBVoltear->Descripcion =
        QStringLiteral("Intro o clic para voltear las cartas; desde la mesa, tecla %1").arg(QLatin1Char(TeclaSiguiente));
    // Play has the keys when the game starts: the place to hear the keys of
    // play once. (A window's description would be read at every return to
    // it, after each hall of fame.)
    ImMenu[0]->Descripcion = QStringLiteral("Con Mayúsculas, vuelta manual. Teclas: %1 estado, %2 carta boca abajo, "
                                            "%3 mesa, %4 siguiente")
                                 .arg(QLatin1Char(TeclaEstado))
                                 .arg(QLatin1Char(TeclaBocaAbajo))
                                 .arg(QLatin1Char(TeclaMesa))
                                 .arg(QLatin1Char(TeclaSiguiente));
    // The template card is never shown or clicked.
    ImFicha[0]->AccionAccesible = Accion::Ninguna;
}

void FormPrincipal::PrepararFichaAccesible(int16_t index)
{
    // A frame turning light red comes with the card found: read it again.
    connect(Shficha[index], &Forma::CambioColor, ImFicha[index], [this, index] { ImFicha[index]->AvisarNombre(); });
    // A cell of the board's grid: a reader says its place and face alone,
    // where a button's role would follow every step over the board.
    ImFicha[index]->RolConAccion = QAccessible::Cell;
    NombrarFicha(index);
}

void FormPrincipal::NombrarFicha(int16_t index)
{
    if (index == 0)
        return;
    // Read from the model: what the card's face is, never what its frame shows.
    ImFicha[index]->NombreAccesible = [this, index] {
        const Lugar lugar = LugarDeCarta(NumFichas(), index);
        if (index > juego.NumFichas())
            return NombreCarta(lugar.fila, lugar.columna, 0, false, {});
        const Carta& carta = juego.CartaEn(index);
        const int16_t foto = carta.cara == Cara::Abajo ? 0 : carta.foto;
        return NombreCarta(lugar.fila, lugar.columna, foto, carta.cara == Cara::Encontrada,
                           foto == 0 ? QString() : Fotos.Descripcion(foto));
    };
}
