// Runs the fuzz target over files given on the command line, without
// libFuzzer: the seed corpus replays in every build of the suite.
#include <QDirIterator>
#include <QFile>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano);

int main(int argc, char* argv[])
{
    int casos = 0;
    for (int i = 1; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        QStringList rutas;
        if (QFileInfo(QString::fromLocal8Bit(argv[i])).isFile())
            rutas << QString::fromLocal8Bit(argv[i]);
        while (it.hasNext())
            rutas << it.next();
        for (const QString& ruta : rutas) {
            QFile f(ruta);
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(ruta));
                return 1;
            }
            const QByteArray bytes = f.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            ++casos;
        }
    }
    std::printf("%d inputs replayed\n", casos);
    return casos > 0 ? 0 : 1;
}
