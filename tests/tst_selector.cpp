// The card-count selector's steps, wrap-around and largest count.
#include "game/pasos_numero.h"
#include "window/editor_numero.h"

#include <QTest>

// Checks two rules for stepping the card count and the filter for keys typed in its editor, by
// calling them as plain functions. Each slot ending in _data fills a table, and Qt Test runs the
// slot of the same name without the suffix once per row, where QFETCH reads the columns by name
// and type. No state passes between rows.
class TstSelector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both rules must agree on every count the selector can hold.
    void pasos_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("arriba");
        QTest::addColumn<int>("abajo");
        QTest::newRow("16") << 16 << 18 << 14;
        QTest::newRow("4 wraps down") << 4 << 6 << 50;
        QTest::newRow("50 wraps up") << 50 << 4 << 48;
        QTest::newRow("6") << 6 << 8 << 4;
        QTest::newRow("48") << 48 << 50 << 46;
    }
    void pasos()
    {
        QFETCH(int, n);
        QFETCH(int, arriba);
        QFETCH(int, abajo);
        // The rules encode direction differently: a sign here, an arrow index in PasoFlecha, where
        // 0 goes up and 1 down.
        QCOMPARE(int(SiguienteNumero(int16_t(n), 1, 50)), arriba);
        QCOMPARE(int(SiguienteNumero(int16_t(n), -1, 50)), abajo);
        QCOMPARE(int(PasoFlecha(int16_t(n), 0, 50)), arriba);
        QCOMPARE(int(PasoFlecha(int16_t(n), 1, 50)), abajo);
    }

    // With a limit of 20, 4 steps down to 20 and 20 up to 4, so a rule with 50 fixed inside would
    // fail.
    void elMaximoSigueAlCatalogo()
    {
        QCOMPARE(int(SiguienteNumero(4, -1, 20)), 20);
        QCOMPARE(int(SiguienteNumero(20, 1, 20)), 4);
    }

    // Enter on the text already typed.
    void enter_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("aceptado"); // -1: not accepted
        QTest::addColumn<bool>("seleccionar");
        // A number that breaks the rule asks for the text to be selected; text that is no number,
        // such as a12, does not.
        QTest::newRow("7 odd") << "7" << -1 << true;
        QTest::newRow("52 too many") << "52" << -1 << true;
        QTest::newRow("2 too few") << "2" << -1 << true;
        QTest::newRow("12") << "12" << 12 << false;
        QTest::newRow("08 plain") << "08" << 8 << false;
        QTest::newRow("50") << "50" << 50 << false;
        QTest::newRow("4") << "4" << 4 << false;
        QTest::newRow("letter first") << "a12" << -1 << false;
        QTest::newRow("sign first") << "+12" << 12 << false;
        QTest::newRow("not a number") << "-" << -1 << false;
        QTest::newRow("inf reads as a number, too many") << "inf" << -1 << true;
    }
    void enter()
    {
        QFETCH(QString, texto);
        QFETCH(int, aceptado);
        QFETCH(bool, seleccionar);
        const TeclaEditor t = FiltrarTeclaEditor(texto, 13, 50);
        QVERIFY(t.descartar);
        // -1 can stand for an empty optional because no valid count is negative.
        QCOMPARE(t.aceptado.has_value() ? int(*t.aceptado) : -1, aceptado);
        QCOMPARE(t.seleccionar, seleccionar);
    }

    void teclas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("descartar");
        // The filter acts only once the box holds text, so even a letter or Enter passes while it
        // is empty.
        QTest::newRow("any first character") << "" << int('a') << false;
        QTest::newRow("enter on empty box") << "" << 13 << false;
        QTest::newRow("digit") << "1" << int('2') << false;
        QTest::newRow("backspace") << "1" << 8 << false;
        QTest::newRow("letter") << "1" << int('x') << true;
        QTest::newRow("space") << "1" << int(' ') << true;
        QTest::newRow("escape") << "1" << 27 << true;
        QTest::newRow("paste") << "1" << 22 << true;
    }
    void teclas()
    {
        QFETCH(QString, texto);
        QFETCH(int, codigo);
        QFETCH(bool, descartar);
        const TeclaEditor t = FiltrarTeclaEditor(texto, codigo, 50);
        QCOMPARE(t.descartar, descartar);
        QVERIFY(!t.aceptado);
    }
};

// Creates no application object, so slots that need widgets would require another main macro.
QTEST_APPLESS_MAIN(TstSelector)
#include "tst_selector.moc"
