// The main window with its handlers and controls in reach, for tests and
// benchmarks that play it through the same calls its events make.
#pragma once

#include "window/FormPrincipal.h"

// Widens access to FormPrincipal without changing what it does: the class adds no data and
// overrides nothing, and its using declarations republish inherited names as public. Callers must
// hold the window as a VentanaDePrueba, since the wider access does not apply through a
// FormPrincipal reference. A handler called here runs directly, without an event being delivered
// first, so the caller has to supply the order that real input would give, such as a press before
// its release. Each name must exist in the base and be accessible to a derived class, so renaming
// a member there or making it private stops this header compiling.
class VentanaDePrueba : public FormPrincipal {
public:
    using FormPrincipal::FormPrincipal;

    // The board
    using FormPrincipal::NumFichas;
    using FormPrincipal::PintarFicha;
    using FormPrincipal::QuitarFichas;
    using FormPrincipal::Repartir;

    // Input
    using FormPrincipal::ImAcercade_Click;
    using FormPrincipal::ImCerrar_Click;
    using FormPrincipal::ImFicha_Click;
    using FormPrincipal::ImMenu_MouseDown;
    using FormPrincipal::LBTempo_Click;
    using FormPrincipal::LBVoltear_Click;
    using FormPrincipal::TmrTempo_Timer;
    using FormPrincipal::TmrVoltear_Timer;

    // Hall of fame
    using FormPrincipal::CargarRecords;
    using FormPrincipal::GuardarRecords;
    using FormPrincipal::NumFotos;
    using FormPrincipal::RecordSinGuardar;
    using FormPrincipal::Salon;

    // Card-count selector
    using FormPrincipal::ContadorFlechas;
    using FormPrincipal::ImUpDown_Click;
    using FormPrincipal::ImUpDown_MouseDown;
    using FormPrincipal::ImUpDown_MouseUp;
    using FormPrincipal::LBNum_DblClick;
    using FormPrincipal::tmrFlechas_Timer;

    // Keyboard
    using FormPrincipal::ElegirNumero;
    using FormPrincipal::EnfocarFicha;
    using FormPrincipal::FichaEnFoco;
    using FormPrincipal::Form_KeyDown;
    using FormPrincipal::Form_KeyUp;
    using FormPrincipal::OrdenFoco;

    using FormPrincipal::Form_Load;

    // Controls
    using FormPrincipal::FrScore;
    using FormPrincipal::ImAcercade;
    using FormPrincipal::ImCerrar;
    using FormPrincipal::ImFicha;
    using FormPrincipal::ImMenu;
    using FormPrincipal::ImUpDown;
    using FormPrincipal::LBNum;
    using FormPrincipal::LBNumTit;
    using FormPrincipal::LBPausado;
    using FormPrincipal::LBTempo;
    using FormPrincipal::LBVistas;
    using FormPrincipal::LBVoltear;
    using FormPrincipal::Shficha;
    using FormPrincipal::TB;
    using FormPrincipal::TmrTempo;
    using FormPrincipal::TmrVoltear;
    using FormPrincipal::tmrFlechas;
    using FormPrincipal::Mano;
};
