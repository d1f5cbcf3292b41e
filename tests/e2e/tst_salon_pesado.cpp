// The heavy cases of the hall of fame, kept out of the quick tier for their
// time: many games saving at once, round after round, and the largest table
// a file may hold in the window.
#include "apoyo/salon.h"
#include "apoyo/registros.h"
#include "records/SalonDeLaFama.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Tabla = std::vector<TipoRecord>;

QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A save as the game makes it, through the store and its writer.
bool Guardar(const QString& ruta, const Tabla& tabla, const Tabla& nuevos)
{
    bool conservado = false;
    SalonDeLaFama s(QFile::encodeName(ruta).toStdString(), 50, {}, [&](const Guardado& g) { conservado = g.conservado; });
    s.Records = tabla;
    for (const TipoRecord& r : nuevos)
        s.AnotarRecord(r);
    s.GuardarRecords();
    return s.Esperar(20000) && conservado;
}

} // namespace

class TstSalonPesado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Games sharing the folder save at the same moment, each with a record
    // of its own: they take turns, and every record is in the file. Many
    // rounds, since a lost update shows only when two saves overlap.
    void variosJuegosGuardanALaVez()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("sco.sco"));
        constexpr int Juegos = 6;
        for (int ronda = 0; ronda < 30; ++ronda) {
            QFile::remove(ruta);
            int salida[2];
            QCOMPARE(pipe(salida), 0);
            QList<pid_t> hijos;
            for (int k = 0; k < Juegos; ++k) {
                const pid_t hijo = fork();
                QVERIFY(hijo >= 0);
                if (hijo == 0) {
                    ::close(salida[1]);
                    char c;
                    // All start together when the pipe closes.
                    [[maybe_unused]] auto n = ::read(salida[0], &c, 1);
                    const TipoRecord mio{QStringLiteral("J%1").arg(k), int16_t(4 + 2 * k),
                                         QStringLiteral("00h 00m 0%1s 00").arg(k)};
                    Tabla tabla = RecordsPorDefecto(50);
                    tabla[size_t(k)] = mio;
                    _exit(Guardar(ruta, tabla, {mio}) ? 0 : 1);
                }
                hijos << hijo;
            }
            ::close(salida[0]);
            ::close(salida[1]);
            for (const pid_t h : hijos) {
                int estado = -1;
                QCOMPARE(waitpid(h, &estado, 0), h);
                QVERIFY(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
            }
            const auto tabla = LeerRecords(Leer(ruta));
            QVERIFY(tabla);
            for (int k = 0; k < Juegos; ++k)
                QVERIFY2(tabla->at(size_t(k)).Nombre == QStringLiteral("J%1").arg(k),
                         qPrintable(QStringLiteral("round %1 lost J%2").arg(ronda).arg(k)));
        }
    }

    void unaTablaDe32767Entradas() { ProbarTablaGrande(32767); }
};

QTEST_MAIN(TstSalonPesado)
#include "tst_salon_pesado.moc"
