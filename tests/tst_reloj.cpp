// The clock's text for times from zero to past a hundred hours.
#include "game/reloj.h"

#include <QTest>

// Checks TextoReloj row by row: Qt Test runs texto once for each row that texto_data adds,
// comparing the text made from a count of hundredths of a second.
class TstReloj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void texto_data()
    {
        // Qt Test needs the column type, the row literals and QFETCH to agree exactly, hence the
        // LL suffixes.
        QTest::addColumn<qlonglong>("centesimas");
        QTest::addColumn<QString>("texto");
        QTest::newRow("zero") << 0LL << "00h 00m 00s 00";
        QTest::newRow("9 hundredths") << 9LL << "00h 00m 00s 09";
        QTest::newRow("10 hundredths") << 10LL << "00h 00m 00s 10";
        QTest::newRow("100 hundredths") << 100LL << "00h 00m 01s 00";
        QTest::newRow("a minute and a bit") << 6542LL << "00h 01m 05s 42";
        QTest::newRow("59:59.99") << 359999LL << "00h 59m 59s 99";
        QTest::newRow("59:59.99 + 1") << 360000LL << "01h 00m 00s 00";
        QTest::newRow("ten hours") << 3600000LL << "10h 00m 00s 00";
        QTest::newRow("a hundred hours") << 36000000LL << "100h 00m 00s 00";
        // 372345 splits into 3723 s and 45 hundredths, and 3723 = 3600 + 2 × 60 + 3.
        QTest::newRow("1:02:03.45") << 372345LL << "01h 02m 03s 45";
    }
    void texto()
    {
        QFETCH(qlonglong, centesimas);
        QFETCH(QString, texto);
        QCOMPARE(QString::fromStdString(TextoReloj(int64_t(centesimas))), texto);
    }
};

QTEST_APPLESS_MAIN(TstReloj)
#include "tst_reloj.moc"
