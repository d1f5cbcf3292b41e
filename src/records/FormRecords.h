// The hall-of-fame window: the table over two pages, and the name box of a
// new record.
#pragma once

#include "records/SalonDeLaFama.h"
#include "records/vista.h"
#include "platform/controles.h"

#include <QCursor>
#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

// What the hall of fame takes from the window that opens it.
struct EnlaceSalon {
    // The hall of fame this window shows and writes a new record into.
    SalonDeLaFama* fama = nullptr;
    // The pointer of everything that can be clicked.
    QCursor mano;
    // The largest count a row's double click may choose.
    int16_t numFotos = 0;
    // Saves the table; the outcome comes back later through
    // MostrarGuardado, once the disk has answered.
    std::function<void()> guardar;
    // Whether the last save failed to keep a record of this run.
    std::function<bool()> sinGuardar;
    // Deals the next game with this many cards.
    std::function<void(int16_t)> elegirNumero;
};

class FormRecords : public QDialog {
    Q_OBJECT
public:
    FormRecords(QWidget* padre, EnlaceSalon enlace);

    // Whether the last save kept every record of this run: the warning
    // under the table shows or goes.
    void MostrarGuardado(bool bien);

    // Set by the caller before each showing; they outlive the controls.
    bool EsRecord = false;
    int16_t NumRecord = 0;
    // The finished game's time, as the clock shows it: read in record mode.
    QString TiempoRecord;
    // Said with the name box as it takes the focus.
    QString AvisoPrevio;
    // Whether Escape dropped the record at the last showing: the window
    // that opened it says so once it has the keys back.
    bool RecordDescartado = false;

    // Loads the window afresh, shows it modally and unloads it once closed.
    void Mostrar();

    void Form_Load();
    void MostrarRecords(int16_t d, int16_t n);
    void ImCerrar_Click();
    void ImFlechas_Click(int16_t index);
    void Fila_DblClick(int16_t fila);
    void TB_KeyPress(int& codigo);
    void Form_Resize();

    // Stores the name in the box, or "Anónimo" if it is empty, as Enter
    // would: for a game that ends while the box shows. False when no name
    // was waiting.
    bool ConfirmarNombreAbierto();

    // What the window shows, apart from its controls: the entries on view,
    // the arrows, the record's row and whether its name is still open.
    const VistaSalon& Vista() const { return vista; }
    // Index of the row that holds the new record; -1 in browse mode and
    // while unloaded.
    int16_t FilaRecord() const { return static_cast<int16_t>(vista.FilaRecord()); }

    // Rows on view: the upper index of the row arrays.
    int16_t Filas() const { return static_cast<int16_t>(LBNum.size()) - 1; }
    // The window's height in twips: the page's, unless a long warning
    // under it needs more. The width never changes.
    float Height() const { return altoVentana; }

    // Controls, top of the stack first. Element 0 of the three row arrays is
    // the hidden template every row copies. They exist only while loaded.
    CajaTexto* TB = nullptr;
    std::vector<Imagen*> ImFlechas;
    Contorno* ShapeFondo = nullptr;
    std::vector<Etiqueta*> LBTie;
    std::vector<Etiqueta*> LBNom;
    std::vector<Etiqueta*> LBNum;
    Imagen* ImCerrar = nullptr;
    Etiqueta* LBTit = nullptr;
    // Says that the record could not be kept on disk (it is tried again).
    Etiqueta* LBAviso = nullptr;

    // Keyboard: the focused row (0 for none) and moving to a row.
    int16_t FilaEnFoco() const;
    void EnfocarFila(int16_t k);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CrearControles();
    void Descargar();
    void QuitarFilas();
    void setHeight(float twips);
    void MostrarPagina();
    void ColocarAviso();
    void Situar(bool centrar);
    int FilasQueCaben() const;

    VistaSalon vista;

    // The pending file follows the name once the window is up.
    bool pendienteListo = false;
    // The warning line tells of a refused name, not of a failed save.
    bool avisoNombre = false;
    void NombreRechazado();
    EnlaceSalon enlace;
    AnilloFoco* anillo = nullptr;
    // The page's height, from its rows; the window's, with the warning.
    float alto = 1500;
    float altoVentana = 1500;
};
