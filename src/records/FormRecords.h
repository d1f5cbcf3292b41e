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

    // Keyboard: the focused row (0 for none) and moving to a row.
    int16_t FilaEnFoco() const;
    void EnfocarFila(int16_t k);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CrearControles();
    void Descargar();
    void QuitarFilas();
    void setHeight(float twips);

    FormPrincipal& principal;
    AnilloFoco* anillo = nullptr;
    float alto = 1500;
};
