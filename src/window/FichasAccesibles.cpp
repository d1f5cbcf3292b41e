// What screen readers call the dealt cards, read from the model.
#include "window/FichasAccesibles.h"

#include "window/Teclado.h"
#include "window/VistaPrincipal.h"
#include "window/textos_hablados.h"

void PrepararFichaAccesible(const VistaPrincipal& v, const Teclado& teclado, int16_t index)
{
    // A frame turning light red comes with the card found: read it again.
    Imagen* ficha = v.fichas[index];
    QObject::connect(v.marcos[index], &Forma::CambioColor, ficha, [ficha] { ficha->AvisarNombre(); });
    // A cell of the board's grid: a reader says its place and face alone,
    // where a button's role would follow every step over the board.
    ficha->RolConAccion = QAccessible::Cell;
    NombrarFicha(v, teclado, index);
}

void NombrarFicha(const VistaPrincipal& v, const Teclado& teclado, int16_t index)
{
    if (index == 0)
        return;
    v.fichas[index]->NombreAccesible = [&v, &teclado, index] {
        const Partida& juego = v.juego;
        const Lugar lugar = teclado.LugarHablado(index);
        if (index > juego.NumFichas())
            return NombreCarta(lugar.fila, lugar.columna, 0, false, {});
        const Carta& carta = juego.CartaEn(index);
        const int16_t foto = carta.cara == Cara::Abajo ? 0 : carta.foto;
        return NombreCarta(lugar.fila, lugar.columna, foto, carta.cara == Cara::Encontrada,
                           foto == 0 ? QString() : v.fotos.Descripcion(foto));
    };
}
