// The hall-of-fame window as tests drive it, and the case of a table too
// tall for two pages, shared by the quick tier and the end-to-end one.
#pragma once

#include "apoyo/formulario.h"
#include "records/FormRecords.h"

#include <QScreen>
#include <QTest>

// The window as the main window loads it, shown but not modal, so the test
// can drive it.
struct Salon {
    explicit Salon(Mesa& m, bool record = false, int16_t cartas = 0,
                   const QString& tiempo = QStringLiteral("00h 00m 00s 00"))
        : f(m->Salon())
    {
        f.EsRecord = record;
        f.NumRecord = cartas;
        f.TiempoRecord = tiempo;
        f.Form_Load();
        f.show();
    }
    FormRecords* operator->() { return &f; }
    FormRecords& f;
};

// A table too tall for two pages on this screen: pages of equal height
// that fit it, every entry on exactly one of them, in order, reached by
// the arrows; record mode opens the page of the count.
inline void ProbarTablaGrande(int entradas)
{
    Mesa m;
    m->Fama().Records.clear();
    for (int i = 0; i < entradas; ++i)
        m->Fama().Records.push_back({QStringLiteral("N%1").arg(i), int16_t(i == entradas - 7 ? 4 : 7), Vacio});
    Salon s(m);
    FormRecords& f = s.f;
    const float pantalla = float(m->screen()->availableGeometry().height()) * 15;
    QVERIFY(f.Vista().FilasPorPagina() > 0);
    const float alto = f.Height();
    QVERIFY(alto <= pantalla);
    QCOMPARE(f.LBNom[1]->Caption(), QStringLiteral("N0"));
    int visto = 0;
    for (int pagina = 0;; ++pagina) {
        QCOMPARE(f.Vista().Pagina(), pagina);
        QCOMPARE(f.Height(), alto);
        for (int k = 1; k <= f.Filas(); ++k)
            QCOMPARE(f.LBNom[k]->Caption(), QStringLiteral("N%1").arg(visto++));
        QVERIFY(f.LBNum.back()->Top() + 255 <= alto);
        for (Imagen* flecha : f.ImFlechas)
            QVERIFY(flecha->Top() + flecha->Height() <= alto);
        QCOMPARE(f.ImFlechas[0]->isVisible(), pagina > 0);
        if (f.ImFlechas[0]->isVisible() && f.ImFlechas[1]->isVisible())
            QVERIFY(f.ImFlechas[0]->geometry().right() < f.ImFlechas[1]->geometry().left());
        if (!f.ImFlechas[1]->isVisible())
            break;
        f.ImFlechas_Click(1);
    }
    QCOMPARE(visto, entradas);
    f.ImFlechas_Click(0);
    QCOMPARE(f.LBNom[1]->Caption(), QStringLiteral("N%1").arg(((entradas - 1) / f.Vista().FilasPorPagina() - 1) *
                                                             f.Vista().FilasPorPagina()));
    f.ImCerrar_Click();

    Salon r(m, true, 4);
    QVERIFY(r->TB->isVisible());
    QCOMPARE(r->LBNom[r->FilaRecord()]->Caption(), QStringLiteral("N%1").arg(entradas - 7));
    QCOMPARE(r->TB->Top(), r->LBNum[r->FilaRecord()]->Top());
    QVERIFY(r->Height() <= pantalla);
    QVERIFY(r->ImFlechas[0]->isHidden() && r->ImFlechas[1]->isHidden());
}
