// The main window: it turns the player's input into calls on the game's
// model and shows what the model reports.
#pragma once

#include "game/partida.h"
#include "pictures/FormFotos.h"
#include "platform/controles.h"
#include "records/SalonDeLaFama.h"
#include "window/Anunciador.h"
#include "window/ControlesPrincipal.h"
#include "window/Teclado.h"
#include "window/VistaPrincipal.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FormRecords;

// Its controls and their handlers are public, as on every window of the
// game: tests and benchmarks play it through the same calls its events make.
class FormPrincipal : public QWidget {
    Q_OBJECT
public:
    // `ganchos`: what tests put between the hall of fame and the disk.
    explicit FormPrincipal(const FormFotos& fotos, QWidget* padre = nullptr, GanchosDisco ganchos = {});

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

    // Highest photo number of the catalogue, the largest card count.
    int16_t NumFotos = 0;
    QCursor Mano;
    const FormFotos& Fotos;

    // The dealt cards on the screen.
    void Repartir(int16_t n);
    void QuitarFichas();
    // Number of cards on the board: the upper index of ImFicha.
    int16_t NumFichas() const { return static_cast<int16_t>(ImFicha.size()) - 1; }
    void PintarFicha(int16_t index, int16_t photo);

    // Input handed to the model.
    void ImFicha_Click(int16_t i);
    void TmrVoltear_Timer();
    void LBVoltear_Click();
    void ImMenu_MouseDown(int16_t index, Qt::MouseButton boton, Qt::KeyboardModifiers teclas);
    void ImCerrar_Click();
    void TmrTempo_Timer();
    void ImAcercade_Click();

    // Hall of fame: the store that owns it, and what the window does with it.
    SalonDeLaFama& Fama() { return fama; }
    void CargarRecords();
    // Saves the table merged into the file as it is then, on the writer
    // thread; RecordSinGuardar follows once the disk has answered (a record
    // not kept is tried again at every later save).
    void GuardarRecords();
    // The last save failed to keep a record of this run.
    bool RecordSinGuardar = false;
    // Whether the finished game's time beats the table in memory: what
    // decides when the disk does not answer the record check in time.
    bool EsNuevoRecord();
    // The record check's deadline, counted from the last pair: past it the
    // table in memory decides and a late answer from the disk is dropped.
    QTimer* TmrComprobar;
    void TmrComprobar_Timer();
    void LBTempo_Click();
    // Made the first time it opens; its members outlive each showing.
    FormRecords& Salon();

    // Card-count selector.
    int16_t ContadorFlechas = 0;
    int16_t FlechaPulsada = 0;
    void ImUpDown_Click(int16_t index);
    void ImUpDown_MouseDown(int16_t index, Qt::MouseButton boton);
    void ImUpDown_MouseUp(int16_t index);
    void tmrFlechas_Timer();
    void LBNum_DblClick();
    void TB_KeyPress(int& codigo);
    // The hall of fame picks a count with a double click on a row.
    void ElegirNumero(int16_t n);

    // Keyboard: Space lights up the cards still in play.
    void Form_KeyDown(int tecla);
    void Form_KeyUp(int tecla);
    // X repeats a held key as a release and a press, and Qt's X11 back end
    // tells the release for a repeat only when the press has already been
    // read; so a release is the real one only if no press follows within
    // this long. It outlasts one repeat at the slowest usual rate (25 a
    // second, 40 ms), and the frames still go white within three pictures
    // of a 60 Hz screen.
    static constexpr int EsperaSoltarEspacio = 50;
    QTimer* TmrEspacio;
    void TmrEspacio_Timer();

    void Form_Load();
    void Form_Resize();

    // Controls, top of the stack first, as their rows in ControlesPrincipal.h
    // describe them. Element 0 of ImFicha and Shficha is the hidden template
    // that every dealt card copies; ImMenu is indexed by Menu, ImUpDown by
    // Flecha.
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
    // Any control by its row, the same widget as its name above; the
    // editor's is null until it is first made.
    QWidget* ControlDe(Pieza p) const { return controles[static_cast<size_t>(p)]; }

    // The keyboard walk.
    Teclado& Teclas() { return teclado; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CrearControles();
    void ApilarControles();
    void ConectarEventos();

    // The model's events turned into pictures, frame colours, captions,
    // visibility and timers.
    void Mostrar(const Evento& e);
    void Sincronizar();
    void PintarMarcosLibres(uint32_t color);
    // Space went down in this window and its release has not been taken yet.
    bool espacioAbajo = false;
    // The end of a game: the clock's last time, the end told, and on a record
    // the hall of fame, which opens once the model's notification has
    // returned (AbrirSalonDelRecord) and tells the record as it opens.
    void Terminar(const Terminada& t);
    void AbrirSalonDelRecord(const QString& reloj, const QString& aviso);
    // The record check of the game just ended, asked of the writer's thread
    // and answered by a queued call, or by the deadline.
    struct Comprobacion {
        bool activa = false;
        unsigned numero = 0;
        int16_t cartas = 0;
        int64_t centesimas = 0;
        QString reloj;
        QString fin;
        // The end was told at once: the table in memory found no record,
        // and the disk seldom finds otherwise.
        bool dicho = false;
        // The answer as the writer gave it, read once the writer is known
        // to be done (a Stop or a close waiting for it).
        std::shared_ptr<std::optional<SalonDeLaFama::Respuesta>> respuesta;
    };
    Comprobacion comprobacion;
    void ResponderRecord(unsigned numero, const SalonDeLaFama::Respuesta& r);
    // A Stop or a close while the check runs waits for it, within bounds.
    void AcabarComprobacion(bool cerrando);
    // `cerrando`: the game is ending, so a record is stored as "Anónimo",
    // as a close with the name box open stores it.
    void DecidirRecord(bool record, bool cerrando);

    // TmrTempo runs while the clock does and someone can see it: not while
    // the window is minimised, hidden or, on Wayland, not asked to draw.
    void SeguirReloj();
    bool VentanaExpuesta() const;
    QPointer<QWindow> ventanaObservada;
    bool sinExponer = false;

    void CambiarNumero(int16_t flecha);
    // A count picked in the hall of fame is said when it has closed.
    int16_t numeroDelSalon = 0;
    void ConfirmarNumeroDelSalon();

    // Why a press on card i does nothing, in a word or two; empty when it acts.
    QString PorQueIgnorada(int16_t i) const;
    // Within a turn, messages wait for its end.
    void Anunciar(const QString& texto) { anuncios.Anunciar(texto); }

    SalonDeLaFama fama;
    Partida juego;
    // The state the last change left, for the focus to follow the next.
    Estado estadoPrevio = Estado::Detenido;
    // Whether "siguiente" showed at the last change.
    bool siguienteMostrado = false;
    Anunciador anuncios{*this};
    // The controls by row, for the helpers that read the rows.
    std::array<QWidget*, NumControles> controles{};
    VistaPrincipal vista{*this, controles, ImFicha, Shficha, juego, anuncios, Fotos};
    Teclado teclado{vista};
    CajaTexto* editor = nullptr;
    FormRecords* salon = nullptr;
};
