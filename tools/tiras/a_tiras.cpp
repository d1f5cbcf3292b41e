// Build step: writes a PNG picture of assets/ as runs of equal pixels.
//   a_tiras INPUT.png OUTPUT.tir
#include "platform/tiras.h"

#include <QSaveFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: a_tiras INPUT.png OUTPUT.tir\n");
        return 2;
    }
    const QImage imagen(QString::fromLocal8Bit(argv[1]));
    const QByteArray tiras = CodificarTiras(imagen);
    if (tiras.isEmpty()) {
        std::fprintf(stderr, "a_tiras: cannot read %s as a picture\n", argv[1]);
        return 1;
    }
    QSaveFile salida(QString::fromLocal8Bit(argv[2]));
    if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate) || salida.write(tiras) != tiras.size()
        || !salida.commit()) {
        std::fprintf(stderr, "a_tiras: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
