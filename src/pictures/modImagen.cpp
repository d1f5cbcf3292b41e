// Resampling a photo to a card's size.
#include "pictures/modImagen.h"

#if defined(__x86_64__)
#include <immintrin.h>

namespace {
// Qt's drawing routines can leave the upper halves of the AVX registers in
// use; until they are cleared, the SSE code of the smooth scaling runs
// three to four times slower (a 4-card face took 1.3 ms instead of 0.35).
__attribute__((target("avx"))) void LimpiarRegistrosAvx()
{
    _mm256_zeroupper();
}
} // namespace
#endif

QImage AjustarImagen(const QImage& picture, QSize tamano)
{
    if (picture.isNull() || tamano.isEmpty())
        return {};
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        LimpiarRegistrosAvx();
#endif
    return picture.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
