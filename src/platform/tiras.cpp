// Runs of equal pixels: the writer the build uses and the reader the game uses.
#include "platform/tiras.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Packs an image into runs and unpacks it again. Writer and reader share these constants and the
// two byte helpers, so a layout change must reach both. The reader takes the size from the header
// first, then requires the runs to fill exactly that many pixels; refused input gives an empty
// result.
constexpr char Firma[4] = {'T', 'I', 'R', '1'};
constexpr int Cabecera = 8;
constexpr int Tira = 6;
constexpr int LadoMaximo = 4096;

// Starts at the last byte, so the machine's own byte order does not matter: 2C 01 gives 0x012C,
// 300.
uint32_t Leer(const uchar* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void Escribir(QByteArray& salida, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i, v >>= 8)
        salida.append(static_cast<char>(v & 0xFF));
}

} // namespace

QSize TamanoTiras(QByteArrayView datos)
{
    // The length goes first: the signature and size reads below need all eight bytes.
    if (datos.size() < Cabecera || std::memcmp(datos.data(), Firma, sizeof Firma) != 0)
        return {};
    const auto* p = reinterpret_cast<const uchar*>(datos.data());
    const int ancho = static_cast<int>(Leer(p + 4, 2));
    const int alto = static_cast<int>(Leer(p + 6, 2));
    if (ancho < 1 || alto < 1 || ancho > LadoMaximo || alto > LadoMaximo)
        return {};
    return {ancho, alto};
}

QByteArray CodificarTiras(const QImage& original)
{
    const QImage imagen = original.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull() || imagen.width() > LadoMaximo || imagen.height() > LadoMaximo)
        return {};
    QByteArray salida(Firma, sizeof Firma);
    Escribir(salida, static_cast<uint32_t>(imagen.width()), 2);
    Escribir(salida, static_cast<uint32_t>(imagen.height()), 2);
    uint32_t pixel = 0;
    uint32_t cuenta = 0;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto* fila = reinterpret_cast<const uint32_t*>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            // A run ends at a new colour or at 65535, the most its 16 bits hold: 70000 equal
            // pixels become 65535 and 4465. Runs carry on across row ends.
            if (cuenta > 0 && (fila[x] != pixel || cuenta == 0xFFFF)) {
                Escribir(salida, cuenta, 2);
                Escribir(salida, pixel, 4);
                cuenta = 0;
            }
            pixel = fila[x];
            ++cuenta;
        }
    }
    // The loop writes a run only when a later pixel closes it, so the last is still open here.
    Escribir(salida, cuenta, 2);
    Escribir(salida, pixel, 4);
    return salida;
}

QImage DecodificarTiras(QByteArrayView datos)
{
    const QSize tamano = TamanoTiras(datos);
    if (!tamano.isValid() || (datos.size() - Cabecera) % Tira != 0)
        return {};
    QImage imagen(tamano, QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull())
        return {};
    // A 32-bit image's rows follow one another with no gap between them.
    auto* pixeles = reinterpret_cast<uint32_t*>(imagen.bits());
    const qsizetype total = qsizetype(tamano.width()) * tamano.height();
    qsizetype hechos = 0;
    for (qsizetype i = Cabecera; i < datos.size(); i += Tira) {
        const auto* p = reinterpret_cast<const uchar*>(datos.data()) + i;
        const qsizetype cuenta = Leer(p, 2);
        // Checked against the room left before filling, so no run writes past the image.
        if (cuenta == 0 || cuenta > total - hechos)
            return {};
        std::fill_n(pixeles + hechos, cuenta, Leer(p + 2, 4));
        hechos += cuenta;
    }
    // A new QImage's pixels are uninitialised; runs that stop short would leave some showing.
    if (hechos != total)
        return {};
    return imagen;
}
