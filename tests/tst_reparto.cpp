// How a deal lies on the board: columns, rows and each card's place.
#include "game/reparto.h"

#include <QTest>

#include <map>

using Lista = QList<int>;

// Checks the column count, the grid of card frames fitted into a window, and the random draw. The
// grid tests compare against tables of exact values, in which room is kept for as many rows as
// columns even if the last rows stay empty. The draw tests use fixed seeds, so each run gets the
// same engine output.
class TstReparto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnas_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("c");
        QTest::newRow("4") << 4 << 2;
        QTest::newRow("5") << 5 << 3;
        QTest::newRow("9") << 9 << 3;
        // One card past a full square opens a new column: 9 fits 3 × 3, while 10 needs 4.
        QTest::newRow("10") << 10 << 4;
        QTest::newRow("50") << 50 << 8;
    }
    void columnas()
    {
        QFETCH(int, n);
        QFETCH(int, c);
        QCOMPARE(int(ColumnasReparto(int16_t(n))), c);
    }

    // A 1024 × 768 window, grid origin at the template frame (120, 525).
    void geometria_data()
    {
        // Each size is the space past the origin, less 100 per column, divided by the column
        // count. For 16 cards, (15360 − 120 − 400) / 4 = 3710 and (11520 − 525 − 400) / 4 =
        // 2648.75, which rounds to 2649.
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        QTest::addColumn<Lista>("lefts");
        QTest::addColumn<Lista>("tops");
        QTest::newRow("4, a half rounds to even") << 4 << 7520 << 5398 << Lista{120, 7740} << Lista{525, 6023};
        QTest::newRow("6, third row empty") << 6 << 4980 << 3565 << Lista{120, 5200, 10280} << Lista{525, 4190};
        QTest::newRow("16") << 16 << 3710 << 2649 << Lista{120, 3930, 7740, 11550} << Lista{525, 3274, 6023, 8772};
        QTest::newRow("50, seventh row holds two")
            << 50 << 1805 << 1274 << Lista{120, 2025, 3930, 5835, 7740, 9645, 11550, 13455}
            << Lista{525, 1899, 3273, 4647, 6021, 7395, 8769};
    }
    void geometria()
    {
        QFETCH(int, n);
        QFETCH(int, ancho);
        QFETCH(int, alto);
        QFETCH(Lista, lefts);
        QFETCH(Lista, tops);
        const auto r = CalcularReparto(int16_t(n), 15360, 11520, 120, 525);
        QVERIFY(r.has_value());
        QCOMPARE(int(r->ancho), ancho);
        QCOMPARE(int(r->alto), alto);
        // A wrong count leaves the slot here, before the loop can index past the end of marcos.
        QCOMPARE(int(r->marcos.size()), n);
        const int c = int(lefts.size());
        for (int k = 0; k < n; ++k) {
            // Cards fill row by row: with 8 columns, k = 9 falls in column 1 of row 1, at 2025,
            // 1899.
            QCOMPARE(r->marcos[k].Left, float(lefts[k % c]));
            QCOMPARE(r->marcos[k].Top, float(tops[k / c]));
        }
        // Every used row is listed, and no more.
        QCOMPARE(int((n + c - 1) / c), int(tops.size()));
    }

    void nadaSeRepartePorUnNumeroImpar_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("odd") << 7;
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -4;
    }
    void nadaSeRepartePorUnNumeroImpar()
    {
        QFETCH(int, n);
        QVERIFY(!CalcularReparto(int16_t(n), 15360, 11520, 120, 525).has_value());
    }

    void aleatorioQuedaEnSusLimites()
    {
        std::mt19937 motor(7);
        for (int i = 0; i < 2000; ++i) {
            const int r = Aleatorio(motor, 50, 0);
            QVERIFY2(r >= 1 && r <= 50, qPrintable(QString::number(r)));
        }
        for (int i = 0; i < 200; ++i)
            QCOMPARE(int(Aleatorio(motor, 1, 0)), 1);
        // The third argument is a number that must not come up; the 0 used elsewhere lies outside
        // the range.
        for (int i = 0; i < 500; ++i)
            QVERIFY(Aleatorio(motor, 3, 2) != 2);
    }

    // max comes only from [max − 0.5, max): half the weight of the others.
    void elMaximoSaleLaMitadDeVeces()
    {
        std::mt19937 motor(12345);
        std::map<int, int> veces;
        const int tiradas = 200000;
        for (int i = 0; i < tiradas; ++i)
            ++veces[Aleatorio(motor, 4, 0)];
        // Must come before the loop below, because veces[v] inserts a missing key with a count of
        // zero.
        QCOMPARE(int(veces.size()), 4);
        // Weights 1:1:1:½ over 3.5.
        const double esperado = tiradas / 3.5;
        for (int v = 1; v <= 3; ++v)
            QVERIFY(qAbs(veces[v] - esperado) < 0.03 * esperado);
        // The margin stays at 3% of a full weight, about 1714 draws around 28571.
        QVERIFY(qAbs(veces[4] - esperado / 2) < 0.03 * esperado);
    }
};

QTEST_APPLESS_MAIN(TstReparto)
#include "tst_reparto.moc"
