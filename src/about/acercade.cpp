// FormPrincipal: the about icon.
#include "about/FormAcercade.h"
#include "window/FormPrincipal.h"

void FormPrincipal::ImAcercade_Click()
{
    // Made afresh at every opening and gone when it closes: nothing of it
    // survives between showings.
    FormAcercade acercade(Mano);
    acercade.MostrarModal(screen());
}
