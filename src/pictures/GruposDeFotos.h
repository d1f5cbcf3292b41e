// The pairing groups of the catalogue's photos.
#pragma once

#include "pictures/FormFotos.h"

#include <cstdint>
#include <vector>

// Group numbers of the catalogue's photos: equal Tags, equal numbers.
std::vector<int16_t> GruposDeFotos(const FormFotos& fotos);
