// The pairing groups of the catalogue's photos.
#include "pictures/GruposDeFotos.h"

#include <map>

std::vector<int16_t> GruposDeFotos(const FormFotos& fotos)
{
    // Photos whose catalogue Tags read the same share a group number.
    std::map<QString, int16_t> numeros;
    std::vector<int16_t> grupos;
    for (const Foto& f : fotos.Image1)
        grupos.push_back(numeros.emplace(f.Tag, static_cast<int16_t>(numeros.size())).first->second);
    return grupos;
}
