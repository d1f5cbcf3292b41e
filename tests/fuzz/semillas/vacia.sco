4,"< Vacío >","< Vacío >"
6,"< Vacío >","< Vacío >"
