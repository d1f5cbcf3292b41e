4,"sin cerrar
