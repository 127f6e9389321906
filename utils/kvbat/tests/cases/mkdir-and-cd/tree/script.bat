@echo off
mkdir a\b\c
mkdir "x y" z,w
mkdir a
mkdir A\B
md new
cd A\b
cd
echo %CD%
cd ..\..\X Y
cd
cd "..\a\b\c"
cd
cd \nonexistent-kvbat-folder
cd ..\..\..\script.bat
cd /d ..
cd
