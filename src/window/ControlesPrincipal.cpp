// The main window's controls made from their rows.
#include "window/ControlesPrincipal.h"

#include <QCursor>
#include <QWidget>

// The row alone decides, with no widget consulted. Under SegunEstado the state becomes one bit
// tested against the row's mask: ImMenuPausar holds the bits of Repartido and Jugando, so in
// Pausado the AND gives 0 and it hides.
bool Mostrado(const FilaControl& fila, Estado estado, bool editorAbierto, bool siguiente)
{
    switch (fila.muestra) {
    case Cuando::Siempre:
    case Cuando::TrasDisponer:
        return true;
    case Cuando::SegunEstado:
        // The open editor hides every control that could change the game
        // under it.
        return !editorAbierto && (fila.estados & EnEstado(estado)) != 0;
    case Cuando::ConEditor:
        return editorAbierto;
    case Cuando::ConSiguiente:
        return siguiente;
    case Cuando::Nunca:
        break;
    }
    return false;
}

bool MostradoAlEmpezar(const FilaControl& fila)
{
    // TrasDisponer is ruled out first because Mostrado answers true for it; Form_Resize shows the
    // strip once it has its place.
    return fila.muestra != Cuando::TrasDisponer && Mostrado(fila, Estado::Detenido, false, false);
}

QString DescripcionEn(const FilaControl& fila, Estado estado)
{
    // A row without a paused text keeps its ordinary one in a pause; with neither, the result is
    // an empty string.
    const char* texto = estado == Estado::Pausado && fila.descripcionEnPausa ? fila.descripcionEnPausa : fila.descripcion;
    return texto ? TextoConTeclas(texto) : QString();
}

namespace {

void Accesible(const FilaControl& fila, ControlAccesible& c, const Etiqueta* rotulo)
{
    c.AccionAccesible = fila.accion;
    // A name made from the caption wins over a fixed one. It is worked out at each call, so LBNum
    // follows its count: "16" gives "Número de cartas: 16". The captured label is the control that
    // holds the function.
    if (fila.nombreDelRotulo && rotulo)
        c.NombreAccesible = [rotulo, nombrar = fila.nombreDelRotulo] { return nombrar(rotulo->Caption()); };
    else if (fila.nombreAccesible)
        c.NombreAccesible = [nombre = QString::fromUtf8(fila.nombreAccesible)] { return nombre; };
    // The tooltips name the mouse; the descriptions name the keys as well.
    c.Descripcion = DescripcionEn(fila, Estado::Detenido);
    c.DescripcionUnaVez = fila.descripcionUnaVez;
}

template <class T>
T* Colocado(QWidget* padre, const RectTwips& r)
{
    auto* c = new T(padre);
    c->Move(r.Left, r.Top, r.Width, r.Height);
    return c;
}

} // namespace

QWidget* CrearControl(const FilaControl& fila, QWidget* padre, const QCursor& mano)
{
    QWidget* w = nullptr;
    switch (fila.clase) {
    case Clase::Imagen: {
        auto* im = Colocado<Imagen>(padre, fila.lugar);
        if (fila.dibujo)
            im->setPicture(CargarDibujo(QString::fromUtf8(fila.dibujo)));
        im->Stretch = fila.estirar;
        Accesible(fila, *im, nullptr);
        w = im;
        break;
    }
    case Clase::Etiqueta: {
        auto* lb = Colocado<Etiqueta>(padre, fila.lugar);
        lb->setCaption(QString::fromUtf8(fila.texto));
        if (fila.puntos > 0)
            lb->setFont(FuenteEtiqueta(fila.puntos));
        if (fila.centrado)
            lb->setAlignment(Qt::AlignHCenter);
        Accesible(fila, *lb, lb);
        w = lb;
        break;
    }
    case Clase::Marco:
        w = Colocado<Marco>(padre, fila.lugar);
        w->setAutoFillBackground(true);
        break;
    case Clase::Forma:
        w = Colocado<Forma>(padre, fila.lugar);
        break;
    case Clase::CajaTexto: {
        auto* caja = Colocado<CajaTexto>(padre, fila.lugar);
        // TB() passes a row whose texto is null, which fromUtf8 turns into an empty string.
        caja->setText(QString::fromUtf8(fila.texto));
        caja->setFont(fila.puntos > 0 ? FuenteEtiqueta(fila.puntos) : FuenteEtiqueta());
        // The text box does not go through Accesible, so a descripcion or accion in its row would
        // have no effect.
        if (fila.nombreAccesible)
            caja->setAccessibleName(QString::fromUtf8(fila.nombreAccesible));
        w = caja;
        break;
    }
    }
    if (fila.ayuda)
        w->setToolTip(QString::fromUtf8(fila.ayuda));
    if (fila.mano)
        w->setCursor(mano);
    // Every Clase needs a case that sets w, which is used unchecked from here on. The editor
    // starts hidden, and LBNum_DblClick relies on that to tell opening from closing.
    w->setVisible(MostradoAlEmpezar(fila));
    return w;
}
