4,a"b,c
