// What screen readers call the main window's controls and cards, and what
// pressing them does.
#include "window/NombresAccesibles.h"

#include "window/FormPrincipal.h"
#include "window/accesibilidad.h"

void PrepararAccesibilidad(FormPrincipal& f)
{
    // Pictures are buttons and labels static text unless told otherwise; the
    // menu icons, the about icon and the close icon are named by their tooltips.
    // The score strip has no name: a reader would say it every time the
    // keys enter it.
    f.ImUpDown[0]->NombreAccesible = [] { return QStringLiteral("Más cartas"); };
    f.ImUpDown[1]->NombreAccesible = [] { return QStringLiteral("Menos cartas"); };
    f.LBNumTit->NombreAccesible = [] { return QStringLiteral("Número"); };
    f.LBNum->NombreAccesible = [lb = f.LBNum] { return QStringLiteral("Número de cartas: ") + lb->Caption(); };
    f.LBNum->AccionAccesible = Accion::DobleClick;
    f.LBTempo->NombreAccesible = [lb = f.LBTempo] { return QStringLiteral("Tiempo: ") + lb->Caption(); };
    f.LBTempo->AccionAccesible = Accion::Click;
    f.LBVistas->NombreAccesible = [lb = f.LBVistas] { return NombreVistas(lb->Caption()); };
    f.LBVoltear->AccionAccesible = Accion::Click;
    // The tooltips name the mouse; the descriptions name the keys as well.
    f.LBNum->Descripcion = QStringLiteral("Intro o doble clic para escribirlo");
    f.LBTempo->Descripcion = QStringLiteral("Intro o clic para ir al salón de la fama. Tecla %1: estado de la partida")
                                 .arg(QLatin1Char(TeclaEstado));
    f.LBVoltear->Descripcion =
        QStringLiteral("Intro o clic para voltear las cartas; desde la mesa, tecla %1").arg(QLatin1Char(TeclaSiguiente));
    // Play has the keys when the game starts: the place to hear the keys of
    // play once. (A window's description would be read at every return to
    // it, after each hall of fame.)
    f.ImMenu[0]->Descripcion = QStringLiteral("Con Mayúsculas, vuelta manual. Teclas: %1 estado, %2 y %3 carta boca abajo, "
                                              "%4 mesa, %5 siguiente")
                                   .arg(QLatin1Char(TeclaEstado))
                                   .arg(QLatin1Char(TeclaBocaAbajo))
                                   .arg(QLatin1Char(TeclaBocaAbajoAtras))
                                   .arg(QLatin1Char(TeclaMesa))
                                   .arg(QLatin1Char(TeclaSiguiente));
    // The template card is never shown or clicked.
    f.ImFicha[0]->AccionAccesible = Accion::Ninguna;
}

void PrepararFichaAccesible(FormPrincipal& f, int16_t index)
{
    // A frame turning light red comes with the card found: read it again.
    Imagen* ficha = f.ImFicha[index];
    QObject::connect(f.Shficha[index], &Forma::CambioColor, ficha, [ficha] { ficha->AvisarNombre(); });
    // A cell of the board's grid: a reader says its place and face alone,
    // where a button's role would follow every step over the board.
    ficha->RolConAccion = QAccessible::Cell;
    NombrarFicha(f, index);
}

void NombrarFicha(FormPrincipal& f, int16_t index)
{
    if (index == 0)
        return;
    f.ImFicha[index]->NombreAccesible = [&f, index] {
        const Partida& juego = f.Juego();
        const Lugar lugar = f.Teclas().LugarHablado(index);
        if (index > juego.NumFichas())
            return NombreCarta(lugar.fila, lugar.columna, 0, false, {});
        const Carta& carta = juego.CartaEn(index);
        const int16_t foto = carta.cara == Cara::Abajo ? 0 : carta.foto;
        return NombreCarta(lugar.fila, lugar.columna, foto, carta.cara == Cara::Encontrada,
                           foto == 0 ? QString() : f.Fotos.Descripcion(foto));
    };
}
