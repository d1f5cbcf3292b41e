// The model's counters and their rounding.
#include "game/numeros.h"

#include <QTest>

class TstNumeros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void redondeo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("esperado");
        // A tie goes to the even neighbour: 5397.5 lies between 5397 and 5398 and gives 5398,
        // while 2.5 gives 2. The two rows for large values expect the nearest 16-bit limit instead
        // of a wrapped number.
        QTest::newRow("half to even up") << 5397.5 << 5398;
        QTest::newRow("half to even down") << 2.5 << 2;
        QTest::newRow("odd half") << 3.5 << 4;
        QTest::newRow("below half") << 1274.375 << 1274;
        QTest::newRow("above half") << 2648.75 << 2649;
        QTest::newRow("negative half") << -0.5 << 0;
        QTest::newRow("too large") << 40000.0 << 32767;
        QTest::newRow("too small") << -40000.0 << -32768;
    }
    void redondeo()
    {
        QFETCH(double, valor);
        QFETCH(int, esperado);
        QCOMPARE(int(CInt(valor)), esperado);
    }

    void contadoresSeDetienenEnElMaximo()
    {
        // Starting one below the limit lets the first call reach 32767 and the second show that it
        // stays there.
        int16_t c = 32766;
        Incrementar(c);
        QCOMPARE(c, int16_t(32767));
        Incrementar(c);
        QCOMPARE(c, int16_t(32767));
    }
};

QTEST_APPLESS_MAIN(TstNumeros)
#include "tst_numeros.moc"
