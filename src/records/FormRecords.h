// The hall-of-fame window: the table over two pages, and the name box of a
// new record.
#pragma once

#include "window/controles.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class FormPrincipal;

class FormRecords : public QDialog {
    Q_OBJECT
public:
    explicit FormRecords(FormPrincipal& principal);

    // Set by the caller before each showing; they outlive the controls.
    bool EsRecord = false;
    int16_t NumRecord = 0;
    int16_t FilaRecord = -1;
    // Said before the record's prompt when the name box takes the focus.
    QString AvisoPrevio;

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

    // Rows per page when the usual two pages would not fit the screen;
    // 0 while they do.
    int16_t FilasPorPagina() const { return porPagina; }
    int Pagina() const { return pagina; }

    // Rows on view: the upper index of the row arrays.
    int16_t Filas() const { return static_cast<int16_t>(LBNum.size()) - 1; }
    // The window's height in twips; the width never changes.
    float Height() const { return alto; }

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
    void MostrarPagina(int p);
    void ColocarAviso();
    void PrepararGuardadoDeEmergencia();
    void ActualizarGuardadoDeEmergencia();

    int16_t porPagina = 0;
    int pagina = 0;
    bool descartando = false;
    QByteArray antesDelRecord;
    QByteArray trasElRecord;
    bool conRecord = false;

    FormPrincipal& principal;
    AnilloFoco* anillo = nullptr;
    float alto = 1500;
};
