  4 , Ana ,"1"zz
6
"b",x8,"a
b",c