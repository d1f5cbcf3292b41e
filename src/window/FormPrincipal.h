// The main window: it turns the player's input into calls on the game's
// model and shows what the model reports.
#pragma once

#include "game/partida.h"
#include "pictures/FormFotos.h"
#include "platform/controles.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <vector>

class FormRecords;

// Group numbers of the catalogue's photos: equal Tags, equal numbers.
std::vector<int16_t> GruposDeFotos(const FormFotos& fotos);

class FormPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit FormPrincipal(const FormFotos& fotos, QWidget* padre = nullptr);

    // How often the running clock is redrawn, in ms: 25 times a second
    // keeps the last digits running for the eye, and each redraw moves
    // them, so no timer event is spent on a picture that does not change.
    static constexpr int IntervaloReloj = 40;

    // The game's rules live in the model; the window shows what it says.
    Partida& Juego() { return juego; }
    const Partida& Juego() const { return juego; }

    // Shown maximized over the screen's free area, laid out for it.
    void MostrarMaximizada();
    // The save of a game that ends: a name still being typed is stored
    // first, as if Enter had been pressed.
    void GuardarAlTerminar();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Tests and benchmarks play the window through the same handlers and
    // controls its events reach; nothing else in the program does.
    friend class VentanaDePrueba;

    Partida juego;
    // Highest photo number of the catalogue, the largest card count.
    int16_t NumFotos = 0;
    QCursor Mano;

    // The dealt cards on the screen (window/mesa.cpp)
    void Repartir(int16_t n);
    void QuitarFichas();
    // Number of cards on the board: the upper index of ImFicha.
    int16_t NumFichas() const { return static_cast<int16_t>(ImFicha.size()) - 1; }
    void PintarFicha(int16_t index, int16_t photo);

    // Input handed to the model (window/juego.cpp)
    void ImFicha_Click(int16_t i);
    void TmrVoltear_Timer();
    void LBVoltear_Click();
    void ImMenu_MouseDown(int16_t index, Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
    void ImCerrar_Click();
    void TmrTempo_Timer();
    void ImAcercade_Click();
    // TmrTempo runs while the clock does and someone can see it: not while
    // the window is minimised, hidden or, on Wayland, not asked to draw.
    void SeguirReloj();
    bool VentanaExpuesta() const;
    QPointer<QWindow> ventanaObservada;
    bool sinExponer = false;

    // Hall of fame (window/salon.cpp)
    void CargarRecords();
    // Saves the table merged into the file as it is then, on the writer
    // thread; RecordSinGuardar follows once the disk has answered (a record
    // not kept is tried again at every later save).
    void GuardarRecords();
    // The last save failed to keep a record of this run.
    bool RecordSinGuardar = false;
    // Whether the finished game's time beats the hall of fame as the file
    // holds it now, other games' open name boxes included; the table in
    // memory is brought up to the file on the way.
    bool EsNuevoRecord();
    void LBTempo_Click();
    // Made the first time it opens; its members outlive each showing.
    FormRecords& Salon();

    // Card-count selector (window/selector.cpp)
    int16_t ContadorFlechas = 0;
    void ImUpDown_Click(int16_t index);
    void ImUpDown_MouseDown(int16_t index, Qt::MouseButton boton);
    void ImUpDown_MouseUp(int16_t index);
    void tmrFlechas_Timer();
    void LBNum_DblClick();
    void TB_KeyPress(int& codigo);
    // The hall of fame picks a count with a double click on a row.
    void ElegirNumero(int16_t n);
    // A count picked there is said when it has closed.
    int16_t numeroDelSalon = 0;
    void ConfirmarNumeroDelSalon();
    int16_t FlechaPulsada = 0;
    void CambiarNumero(int16_t flecha);

    // Keyboard (window/teclado.cpp)
    void Form_KeyDown(int tecla);
    void Form_KeyUp(int tecla);
    // The stops of Tab in their order, shown or not; the board is one stop,
    // the card last focused on it.
    std::vector<QWidget*> OrdenFoco() const;
    // Moves the focus to the next (or previous) stop that shows.
    void EnfocarSiguiente(QWidget* desde, bool adelante);
    // The focused card, 0 when the focus is not on the board.
    int16_t FichaEnFoco() const;
    void EnfocarFicha(int16_t i);
    // What Enter does on a control: the click it stands for (a double click
    // on the count), with the modifiers held.
    void PulsarConTecla(QWidget* control, Qt::KeyboardModifiers teclas);
    bool MoverEnMesa(int tecla);
    void PrepararTeclado();

    // Layout (window/FormPrincipal.cpp)
    void Form_Load();
    void Form_Resize();
    void CrearControles();
    void ApilarControles();
    void ConectarEventos();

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

    // Accessibility (window/accesibilidad.cpp)
    void PrepararAccesibilidad();
    void PrepararFichaAccesible(int16_t index);
    // Called by PintarFicha: the card's name is read from the model.
    void NombrarFicha(int16_t index);
    void Sincronizar();
    void PintarMarcosLibres(uint32_t color);
    void Mostrar(const Evento& e);

    // Keyboard focus: the card the board's stop lands on, where the focus
    // stood when the game was paused, and the state the last change left.
    int16_t fichaFoco = 1;
    QPointer<QWidget> focoAntesDePausa;
    Estado estadoPrevio = Estado::Detenido;
    void SeguirFoco(Estado antes, Estado ahora, QWidget* focoPrevio);
    // A short message for screen readers, on the focused control. Inside a
    // turn (one input handled) messages wait and go out together as it
    // ends: one message per input, said once, in the order things happened.
    void Anunciar(const QString& texto);
    struct Turno {
        explicit Turno(FormPrincipal& f);
        ~Turno();
        Turno(const Turno&) = delete;
        Turno& operator=(const Turno&) = delete;
        FormPrincipal& form;
    };
    int turnos = 0;
    QPointer<QWidget> focoAlEmpezar;
    QStringList pendientes;
    // The messages of the turn so far, taken out of it.
    QString TomarPendientes();
    void DecirPendientes();
    // Why a press on card i does nothing, in a word or two; empty when it acts.
    QString PorQueIgnorada(int16_t i) const;
    // The state key's sentence.
    QString EstadoHablado() const;
    // The keys a blind player moves and plays with; false for any other key.
    bool TeclaDeJuego(QKeyEvent* e);
    // The next (adelante) or previous face-down card from the board's stop,
    // round the board; 0 when none lies face down.
    int16_t BocaAbajoDesde(int16_t desde, bool adelante) const;
    AnilloFoco* anillo = nullptr;

    CajaTexto* editor = nullptr;
    FormRecords* salon = nullptr;
};
