local golden = {
	[1] = {count=3,},
	[2] = {ratio=1.5,},
	[3] = {tiny=-0.25,},
	[4] = {large=1E+20,},
	[5] = {name="plain text",},
	[6] = {shown=true,},
	[7] = {hidden=false,},
	[8] = {},
	[9] = {},
}
return golden
