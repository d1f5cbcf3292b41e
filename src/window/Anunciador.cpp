// The short messages a window gives screen readers, gathered one input at a time.
#include "window/Anunciador.h"

#include "platform/interfaz_accesible.h"
#include "platform/controles.h"

Anunciador::Anunciador(QWidget& v)
    : ventana(v)
{
}

Anunciador::Turno::Turno(Anunciador& a)
    : anuncios(a)
{
    if (anuncios.turnos++ == 0) {
        anuncios.focoAlEmpezar = anuncios.ventana.focusWidget();
        ++ControlAccesible::NombresCallados;
    }
}

Anunciador::Turno::~Turno()
{
    if (--anuncios.turnos == 0) {
        --ControlAccesible::NombresCallados;
        anuncios.DecirPendientes();
    }
}

QString Anunciador::TomarPendientes()
{
    const QString texto = pendientes.join(QStringLiteral(". "));
    pendientes.clear();
    return texto;
}

void Anunciador::DecirPendientes()
{
    if (pendientes.isEmpty())
        return;
    QWidget* foco = ventana.focusWidget() ? ventana.focusWidget() : &ventana;
    // A control that has just taken the focus is read with its message; told
    // as a change as well, the message would be heard twice.
    if (foco != focoAlEmpezar)
        PrepararAnuncio(foco, TomarPendientes());
    else
        ::Anunciar(foco, TomarPendientes());
}

void Anunciador::Anunciar(const QString& texto)
{
    if (turnos == 0) {
        ::Anunciar(ventana.focusWidget() ? ventana.focusWidget() : &ventana, texto);
        return;
    }
    if (!pendientes.contains(texto))
        pendientes.append(texto);
}

void Anunciador::Apuntar(const QString& texto)
{
    pendientes.append(texto);
}

void Anunciador::Olvidar(const QString& texto)
{
    pendientes.removeAll(texto);
}

void Anunciador::Cambiar(const QString& texto, const QString& nuevo)
{
    const qsizetype k = pendientes.indexOf(texto);
    if (k >= 0)
        pendientes[k] = nuevo;
}
