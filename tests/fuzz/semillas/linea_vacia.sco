4,a,b

