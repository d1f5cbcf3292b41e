16,"Anónimo","00h 01m 05s 42"
