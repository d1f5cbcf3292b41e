// The states of one game, as the menu icons move it between them.
#pragma once

#include <cstdint>

enum class Estado : uint8_t { Detenido, Repartido, Jugando, Pausado, Terminado };
