// The window on a screen with two device pixels per logical pixel.
#include "about/FormAcercade.h"
#include "apoyo/formulario.h"
#include "records/FormRecords.h"
#include "apoyo/imagenes.h"

#include <QTest>

class TstDensidad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    // Every picture of the bar is the @2x drawing: same logical size, twice
    // the pixels.
    void losIconos()
    {
        Mesa m;
        const QList<Imagen*> iconos{m->ImMenu[0], m->ImMenu[1], m->ImMenu[2], m->ImUpDown[0],
                                    m->ImUpDown[1], m->ImAcercade, m->ImCerrar};
        for (Imagen* im : iconos) {
            const QImage& dibujo = im->Picture();
            QCOMPARE(dibujo.devicePixelRatio(), 2.0);
            QCOMPARE(dibujo.deviceIndependentSize().toSize() * 2, dibujo.size());
        }
        QCOMPARE(m->ImMenu[0]->Picture().size(), QSize(32, 32));
        QCOMPARE(m->ImUpDown[0]->Picture().size(), QSize(32, 16));
        QCOMPARE(m->ImCerrar->Picture().size(), QSize(32, 32));
    }

    // The hall of fame's close icon and page arrows too.
    void losIconosDelSalon()
    {
        Mesa m;
        FormRecords& salon = m->Salon();
        salon.Form_Load();
        for (Imagen* im : {salon.ImCerrar, salon.ImFlechas[0], salon.ImFlechas[1]})
            QCOMPARE(im->Picture().devicePixelRatio(), 2.0);
        QCOMPARE(salon.ImFlechas[1]->Picture().size(), QSize(16, 32));
    }

    // Drawn on the window, the play icon is the @2x picture pixel for pixel.
    void seDibujanSinEscalar()
    {
        Mesa m;
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        const QPixmap captura = m->ImMenu[0]->grab();
        QCOMPARE(captura.devicePixelRatio(), 2.0);
        const QImage visto = captura.toImage().convertToFormat(QImage::Format_RGB32);
        const QImage dibujo = LeerDibujo(QStringLiteral(":/iconos/jugar@2x.tir")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Diferencia(visto.copy(0, 0, 32, 32), dibujo), 0.0);
    }

    // The hand keeps its logical size and its fingertip.
    void laMano()
    {
        const QCursor mano = CursorMano();
        QCOMPARE(mano.pixmap().size(), QSize(64, 64));
        QCOMPARE(mano.pixmap().devicePixelRatio(), 2.0);
        QCOMPARE(mano.hotSpot(), QPoint(12, 1));
        // The fingertip: the hot spot's pixel is the outline, with nothing
        // painted above it.
        const QImage dibujo = mano.pixmap().toImage();
        QCOMPARE(qAlpha(dibujo.pixel(24, 2)), 255);
        QCOMPARE(qAlpha(dibujo.pixel(24, 1)), 0);
        QCOMPARE(qAlpha(dibujo.pixel(24, 0)), 0);
    }

    void laTarjeta()
    {
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        QCOMPARE(a.size(), QSize(350, 210));
        const QImage visto = a.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(visto.size(), QSize(700, 420));
        const QImage tarjeta = LeerDibujo(QStringLiteral(":/acercade@2x.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(Diferencia(visto.copy(0, 60, 700, 360), tarjeta.copy(0, 60, 700, 360)), 0.0);
        QCOMPARE(a.LBVer->geometry(), QRect(264, 8, 73, 17));
    }
};

int main(int argc, char* argv[])
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TstDensidad prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_densidad.moc"
