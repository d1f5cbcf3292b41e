// The about window: what it shows, where, and what closes it.
#include "about/FormAcercade.h"
#include "apoyo/formulario.h"
#include "apoyo/imagenes.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

namespace {

// Where the label sits, in pixels: the top-right corner of the card.
const QRect CajaVersion(264, 8, 73, 17);

void Clic(QWidget& w, QPoint p, Qt::MouseButton boton = Qt::LeftButton)
{
    // Through the window, so that the click reaches whichever widget lies
    // under the point, as a real one does.
    QTest::mouseClick(w.windowHandle(), boton, {}, w.mapTo(w.window(), p));
}

// Opens the about window from the icon, runs `mientras` while it is up,
// then clicks the card to close it. Returns what the icon's click left.
template <class F>
bool AbrirDesdeElIcono(FormPrincipal& f, F mientras)
{
    bool visto = false;
    QTimer::singleShot(0, &f, [&] {
        auto* acercade = qobject_cast<FormAcercade*>(QApplication::activeModalWidget());
        if (!acercade)
            return;
        visto = true;
        if (!QTest::qWaitForWindowExposed(acercade))
            return;
        mientras(*acercade);
        Clic(*acercade, QPoint(20, 100));
    });
    // A watchdog: should the window not close, the modal loop still ends.
    QTimer guardia;
    guardia.setSingleShot(true);
    QObject::connect(&guardia, &QTimer::timeout, [] {
        if (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            w->reject();
    });
    guardia.start(10000);
    f.ImAcercade_Click();
    return visto;
}

} // namespace

class TstAcercade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void laVentana()
    {
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        QCOMPARE(a.parentWidget(), m.form.get());
        QVERIFY(a.isWindow());
        QCOMPARE(a.windowTitle(), QString("tolvin"));
        QVERIFY(a.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(a.isModal());
        QCOMPARE(a.size(), QSize(350, 210));
        QCOMPARE(a.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(a.cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(a.cursor().hotSpot(), QPoint(12, 1));
        QCOMPARE(a.cursor().pixmap().deviceIndependentSize(), QSizeF(32, 32));

        const RectTwips g = a.LBVer->Geometria();
        QCOMPARE((QList<float>{g.Left, g.Top, g.Width, g.Height}), (QList<float>{3960, 120, 1095, 255}));
        QCOMPARE(a.LBVer->geometry(), CajaVersion);
        QCOMPARE(a.LBVer->ForeColor(), 0x00404040u);
        QCOMPARE(a.LBVer->font().family(), QString("Arial"));
        QVERIFY(!a.LBVer->font().bold());
        QCOMPARE(a.LBVer->font().pixelSize(), 11);
        QCOMPARE(a.LBVer->Caption(), QString("versión"));
    }

    void laVersionEsLaDelProyecto()
    {
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        a.Form_Load();
        QCOMPARE(a.LBVer->Caption(), "v" + QString(TOLVIN_VERSION_PROYECTO));
        QCOMPARE(a.LBVer->Caption(), QString("v2.0.0"));
    }

    // The card fills the window unscaled; the version is drawn right-aligned
    // in dark grey inside its box and nowhere else.
    void loQueSeVe()
    {
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        const QImage visto = a.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage tarjeta(350, 210, QImage::Format_RGB32);
        tarjeta.fill(Qt::white);
        QPainter(&tarjeta).drawImage(0, 0, LeerDibujo(QStringLiteral(":/acercade.png")));

        QRegion fuera(QRect(0, 0, 350, 210));
        fuera -= CajaVersion;
        for (const QRect& r : fuera)
            QCOMPARE(Diferencia(visto.copy(r), tarjeta.copy(r)), 0.0);

        int izquierda = 350, derecha = -1;
        QRgb masOscuro = qRgb(255, 255, 255);
        for (int y = CajaVersion.top(); y <= CajaVersion.bottom(); ++y)
            for (int x = CajaVersion.left(); x <= CajaVersion.right(); ++x)
                if (visto.pixel(x, y) != tarjeta.pixel(x, y)) {
                    izquierda = std::min(izquierda, x);
                    derecha = std::max(derecha, x);
                    if (qGray(visto.pixel(x, y)) < qGray(masOscuro))
                        masOscuro = visto.pixel(x, y);
                }
        // Small text is smoothed, so only its darkest strokes reach the
        // label's grey; a neutral grey, not the card's blue.
        QVERIFY2(qGray(masOscuro) <= 110 && Cerca(masOscuro, qRgb(qRed(masOscuro), qRed(masOscuro), qRed(masOscuro)), 6),
                 qPrintable(QColor(masOscuro).name()));
        QVERIFY2(derecha >= CajaVersion.right() - 2, qPrintable(QString::number(derecha)));
        QVERIFY(izquierda > CajaVersion.left() + CajaVersion.width() / 3);
    }

    void clics_data()
    {
        QTest::addColumn<QPoint>("punto");
        QTest::addColumn<int>("boton");
        QTest::addColumn<bool>("cierra");
        QTest::newRow("centro de la tarjeta") << QPoint(175, 105) << int(Qt::LeftButton) << true;
        QTest::newRow("esquina superior izquierda") << QPoint(0, 0) << int(Qt::LeftButton) << true;
        QTest::newRow("esquina inferior derecha") << QPoint(349, 209) << int(Qt::LeftButton) << true;
        QTest::newRow("versión, arriba a la izquierda") << QPoint(264, 8) << int(Qt::LeftButton) << false;
        QTest::newRow("versión, abajo a la derecha") << QPoint(336, 24) << int(Qt::LeftButton) << false;
        QTest::newRow("versión, centro") << QPoint(300, 16) << int(Qt::LeftButton) << false;
        QTest::newRow("a la izquierda de la versión") << QPoint(263, 16) << int(Qt::LeftButton) << true;
        QTest::newRow("a la derecha de la versión") << QPoint(337, 16) << int(Qt::LeftButton) << true;
        QTest::newRow("debajo de la versión") << QPoint(300, 25) << int(Qt::LeftButton) << true;
        QTest::newRow("botón derecho") << QPoint(175, 105) << int(Qt::RightButton) << false;
    }
    void clics()
    {
        QFETCH(QPoint, punto);
        QFETCH(int, boton);
        QFETCH(bool, cierra);
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        Clic(a, punto, Qt::MouseButton(boton));
        QCOMPARE(a.isVisible(), !cierra);
    }

    // Escape closes it, so that a player without a mouse can leave it; no
    // other key does, not even Enter or the window manager's Alt+F4.
    void soloEscapeLaCierra()
    {
        Mesa m;
        FormAcercade a(m->Mano, m.form.get());
        a.Form_Load();
        a.show();
        QVERIFY(QTest::qWaitForWindowExposed(&a));
        a.activateWindow();
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A, Qt::Key_F4}) {
            QTest::keyClick(a.windowHandle(), k);
            QVERIFY(a.isVisible());
        }
        QTest::keyClick(a.windowHandle(), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(a.isVisible());
        QTest::keyClick(a.windowHandle(), Qt::Key_Escape);
        QVERIFY(!a.isVisible());
    }

    // From the icon: modal, centred, the game takes no input meanwhile, and
    // the window is gone once the modal opening returns.
    void desdeElIcono()
    {
        Mesa m;
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        const QRect pantalla = m->screen()->geometry();
        const bool visto = AbrirDesdeElIcono(*m, [&](FormAcercade& a) {
            QCOMPARE(a.LBVer->Caption(), QString("v2.0.0"));
            QCOMPARE(a.geometry().center(), pantalla.center());
            QVERIFY(QApplication::activeModalWidget() == &a);
            // The desktop keeps it above the game: on Wayland, where it
            // cannot be placed, a window without one fell behind the game.
            QCOMPARE(a.windowHandle()->transientParent(), m->windowHandle());
            // Play, the arrows and the close icon ignore the player.
            Clic(*m, m->ImMenu[0]->geometry().center());
            Clic(*m, m->ImUpDown[0]->geometry().center() + m->FrScore->pos());
            QTest::keyClick(m->windowHandle(), Qt::Key_Space);
            QVERIFY(m->Juego().Detenido());
            QCOMPARE(m->NumFichas(), int16_t(0));
            QCOMPARE(m->LBNum->Caption(), QString("16"));
            Clic(a, CajaVersion.center());
            QTest::keyClick(a.windowHandle(), Qt::Key_Return);
            QVERIFY(a.isVisible());
        });
        QVERIFY(visto);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QTRY_VERIFY(m->findChildren<FormAcercade*>().isEmpty());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<FormAcercade*>(w));
        // The game still answers once it is closed.
        m.Jugar(4);
        QVERIFY(!m->Juego().Detenido());
    }

    void otraVezElMismoTexto()
    {
        Mesa m;
        QStringList textos;
        for (int i = 0; i < 2; ++i)
            QVERIFY(AbrirDesdeElIcono(*m, [&](FormAcercade& a) { textos << a.LBVer->Caption(); }));
        QCOMPARE(textos, (QStringList{"v2.0.0", "v2.0.0"}));
    }

    // The icon is a click target like the others: a real click opens it.
    void elIconoAbreLaVentana()
    {
        Mesa m;
        QVERIFY(QTest::qWaitForWindowExposed(m.form.get()));
        bool abierta = false;
        QTimer::singleShot(0, m.form.get(), [&] {
            if (auto* a = qobject_cast<FormAcercade*>(QApplication::activeModalWidget())) {
                abierta = true;
                a->Form_Click();
            }
        });
        QTest::mouseClick(m->ImAcercade, Qt::LeftButton);
        QVERIFY(abierta);
    }
};

QTEST_MAIN(TstAcercade)
#include "tst_acercade.moc"
