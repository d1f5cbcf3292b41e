// FormPrincipal: loading and saving the hall of fame, the record check and
// the clock's click that opens the hall of fame.
#include "records/FormRecords.h"
#include "records/ModuloGeneral.h"
#include "records/comprobar.h"
#include "window/FormPrincipal.h"

#include <QCloseEvent>

void FormPrincipal::CargarRecords()
{
    Records = CargarArchivoRecords(RutaRecords(), NumFotos);
}

void FormPrincipal::GuardarRecords()
{
    // A failed write leaves the previous file as it was; nothing is shown.
    GuardarArchivoRecords(RutaRecords(), Records);
}

bool FormPrincipal::EsNuevoRecord() const
{
    return ::EsNuevoRecord(Records, LBNum->Caption(), LBTempo->Caption());
}

FormRecords& FormPrincipal::Salon()
{
    if (!salon)
        salon = new FormRecords(*this);
    return *salon;
}

void FormPrincipal::LBTempo_Click()
{
    FormRecords& ventana = Salon();
    ventana.EsRecord = false;
    if (juego.Detenido() && !juego.Pausado())
        ventana.Mostrar();
}

void FormPrincipal::closeEvent(QCloseEvent* e)
{
    // The close icon and the window manager both end here.
    GuardarRecords();
    QWidget::closeEvent(e);
}
