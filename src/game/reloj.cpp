// The game clock's text, both ways.
#include "game/reloj.h"

#include <limits>

namespace {

std::string DosCifras(int64_t x)
{
    return x < 10 ? "0" + std::to_string(x) : std::to_string(x);
}

bool Digito(char c)
{
    return c >= '0' && c <= '9';
}

// Two digits from `p` on, the first no greater than `primeroMaximo`.
std::optional<int> DosDigitos(std::string_view t, size_t p, char primeroMaximo = '9')
{
    // The length test comes first, so both characters exist before they are read.
    if (p + 2 > t.size() || !Digito(t[p]) || !Digito(t[p + 1]) || t[p] > primeroMaximo)
        return std::nullopt;
    return (t[p] - '0') * 10 + (t[p + 1] - '0');
}

} // namespace

std::string TextoReloj(int64_t centesimas)
{
    const int64_t segundos = centesimas / 100;
    // 6542 hundredths are 65 whole seconds, shown as "00h 01m 05s 42"; the last two digits come
    // from 6542 / 10 % 10 and 6542 % 10.
    return DosCifras(segundos / 3600) + "h " + DosCifras(segundos / 60 % 60) + "m " + DosCifras(segundos % 60) +
           "s " + std::to_string(centesimas / 10 % 10) + std::to_string(centesimas % 10);
}

std::optional<int64_t> CentesimasDeTiempo(std::string_view t)
{
    // HH…h MMm SSs CC: two or more digits of hours, then 12 fixed bytes.
    size_t h = 0;
    while (h < t.size() && Digito(t[h]))
        ++h;
    // The exact length is tested before any substr, which throws when it starts past the end. "00h
    // 01m 05s 42" has h = 2 and 14 characters.
    if (h < 2 || t.size() != h + 12 || t.substr(h, 2) != "h " || t.substr(h + 4, 2) != "m " ||
        t.substr(h + 8, 2) != "s ")
        return std::nullopt;
    const auto minutos = DosDigitos(t, h + 2, '5');
    const auto segundos = DosDigitos(t, h + 6, '5');
    const auto centesimas = DosDigitos(t, h + 10);
    if (!minutos || !segundos || !centesimas)
        return std::nullopt;
    // One hour is 360000 hundredths; the hour taken off leaves room for 59m 59s 99 in the final
    // sum.
    constexpr int64_t horasMaximas = std::numeric_limits<int64_t>::max() / 360000 - 1;
    int64_t horas = 0;
    for (size_t i = 0; i < h; ++i) {
        horas = horas * 10 + (t[i] - '0');
        // Capping after each digit keeps the next multiplication by ten from overflowing, however
        // long the run of digits.
        if (horas > horasMaximas) {
            horas = horasMaximas;
            break;
        }
    }
    return ((horas * 60 + *minutos) * 60 + *segundos) * 100 + *centesimas;
}
