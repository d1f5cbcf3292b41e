#include "window/reloj.h"

#include <QTest>

Q_DECLARE_METATYPE(Reloj)

class TstReloj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texto_data()
    {
        QTest::addColumn<Reloj>("desde");
        QTest::addColumn<int>("tics");
        QTest::addColumn<QString>("texto");
        QTest::newRow("9 ticks") << Reloj{} << 9 << "00h 00m 00s 09";
        QTest::newRow("10 ticks") << Reloj{} << 10 << "00h 00m 00s 10";
        QTest::newRow("100 ticks") << Reloj{} << 100 << "00h 00m 01s 00";
        QTest::newRow("a minute and a bit") << Reloj{} << 6542 << "00h 01m 05s 42";
        QTest::newRow("59:59.99 + 1") << Reloj{0, 59, 59, 9, 9} << 1 << "01h 00m 00s 00";
        QTest::newRow("ten hours") << Reloj{9, 59, 59, 9, 9} << 1 << "10h 00m 00s 00";
        QTest::newRow("a hundred hours") << Reloj{99, 59, 59, 9, 9} << 1 << "100h 00m 00s 00";
        QTest::newRow("no tick") << Reloj{1, 2, 3, 4, 5} << 0 << "01h 02m 03s 45";
    }
    void texto()
    {
        QFETCH(Reloj, desde);
        QFETCH(int, tics);
        QFETCH(QString, texto);
        Reloj r = desde;
        for (int i = 0; i < tics; ++i)
            AvanzarReloj(r);
        QCOMPARE(TextoReloj(r.horas, r.minutos, r.segundos, r.decimas, r.centesimas), texto);
    }
};

QTEST_APPLESS_MAIN(TstReloj)
#include "tst_reloj.moc"
