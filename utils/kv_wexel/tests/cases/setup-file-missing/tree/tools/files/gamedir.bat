gamedir.bat
