rem freeing a letter

  sel dis=0 
	sel vol 2
remo letter=z:
cre par pri size=1
form label="a=b c" fs=fat32
clean
