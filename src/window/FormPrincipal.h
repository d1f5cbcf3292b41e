// The main window: it owns the state of the game and carries the game's
// procedures, which are spread over the subsystem folders.
#pragma once

#include "pictures/FormFotos.h"
#include "window/controles.h"

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <random>
#include <vector>

class FormRecords;

class FormPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit FormPrincipal(const FormFotos& fotos, QWidget* padre = nullptr);

    // Game state (game/inicio.cpp)
    int16_t NumFotos = 0;
    int16_t FotoPrimera = -1;
    int16_t Levantadas = 0;
    int16_t Vistas = 0;
    int16_t Parejas = 0;
    bool Pausado = false;
    bool Detenido = true;
    int16_t TicsVoltear = 0;
    int16_t FichaVolver2 = -1;
    int16_t FichaVolver1 = -1;
    int16_t Horas = 0;
    int16_t Minutos = 0;
    int16_t Segundos = 0;
    int16_t Decimas = 0;
    int16_t Centesimas = 0;
    bool ParejasAsociadas = false;
    bool VolteoManual = false;
    // First card of the current turn. It belongs to the card click and
    // survives Stop: 0 before the first turn ever, -1 between turns.
    int16_t FichaAnterior = 0;

    void Form_Load();
    void ReiniciarPartida();

    // Dealing (game/reparto.cpp)
    void Repartir(int16_t n);
    void AsignarFotos();
    void AsignarFotosAsociadas();
    void QuitarFichas();
    int16_t Aleatorio(int16_t max, int16_t excluido);
    // Number of cards on the board: the upper index of ImFicha.
    int16_t NumFichas() const { return static_cast<int16_t>(ImFicha.size()) - 1; }
    // One engine for the whole run, seeded from the clock; tests reseed it.
    std::mt19937 Motor;

    // Turns (game/turnos.cpp)
    void ImFicha_Click(int16_t i);
    void VoltearFichas();
    void TmrVoltear_Timer();
    void LBVoltear_Click();

    // Play, pause, stop and close (game/menu.cpp)
    void ImMenu_MouseDown(int16_t index, Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
    void Jugar();
    void Pausar();
    void Detener();
    void ImCerrar_Click();

    // Hall of fame (records/salon.cpp)
    void CargarRecords();
    // Saves the table merged into the file as it is now; false when a
    // record of this run could not be kept (it is tried again next time).
    bool GuardarRecords();
    // The save of a game that ends: a name still being typed is stored
    // first, as if Enter had been pressed.
    void GuardarAlTerminar();
    // The last save failed to keep a record of this run.
    bool RecordSinGuardar = false;
    bool EsNuevoRecord() const;
    void LBTempo_Click();
    // Made the first time it opens; its members outlive each showing.
    FormRecords& Salon();

    // Card painting (pictures/pintar.cpp)
    void PintarFicha(int16_t index, int16_t photo);

    // Clock (window/reloj.cpp)
    void TmrTempo_Timer();

    // Card-count selector (window/selector.cpp)
    int16_t FlechaPulsada = 0;
    int16_t ContadorFlechas = 0;
    void ImUpDown_Click(int16_t index);
    void ImUpDown_MouseDown(int16_t index, Qt::MouseButton boton);
    void ImUpDown_MouseUp(int16_t index);
    void tmrFlechas_Timer();
    void CambiarNumero(int16_t flecha);
    void LBNum_DblClick();
    void TB_KeyPress(int& codigo);

    // Keyboard (window/teclado.cpp)
    void Form_KeyDown(int tecla);
    void Form_KeyUp(int tecla);

    // Accessibility (window/accesibilidad.cpp)
    void PrepararAccesibilidad();
    void PrepararFichaAccesible(int16_t index);
    // Called by PintarFicha: the card's spoken name follows what it shows.
    void NombrarFicha(int16_t index, int16_t photo);

    // About window (about/acercade.cpp)
    void ImAcercade_Click();

    // Layout (window/FormPrincipal.cpp)
    void Form_Resize();
    void MostrarMaximizada();

    // Controls, top of the stack first. Element 0 of ImFicha and Shficha is
    // the hidden template that every dealt card copies.
    QTimer* tmrFlechas;
    // The count editor is made the first time it is needed: a text box lays
    // out its text as it is built, which loads the fonts, and the window
    // should not wait for that before it shows.
    CajaTexto* TB();
    QTimer* TmrTempo;
    QTimer* TmrVoltear;
    Marco* FrScore;
    std::vector<Imagen*> ImUpDown;
    Etiqueta* LBNumTit;
    Etiqueta* LBNum;
    Etiqueta* LBTempo;
    Etiqueta* LBVistas;
    Etiqueta* LBVoltear;
    Imagen* ImAcercade;
    Etiqueta* LBPausado;
    std::vector<Imagen*> ImMenu;
    std::vector<Imagen*> ImFicha;
    std::vector<Forma*> Shficha;
    Imagen* ImCerrar;

    const FormFotos& Fotos;
    QCursor Mano;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    CajaTexto* editor = nullptr;
    FormRecords* salon = nullptr;
    void CrearControles();
    void ApilarControles();
    void ConectarEventos();
};
