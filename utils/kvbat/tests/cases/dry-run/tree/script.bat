@echo off
set STARTDATE=%DATE%
PATH=<DIR>\tools;<DIR>\more
SET "GAMEDIR=<DIR>/my game"
qbsp3 -chop 256 "%GAMEDIR%\x.map"
qvis3 -fast x.map > nul
nothere 1
mkdir "%GAMEDIR%\maps"
copy x.bsp "%GAMEDIR%\maps"
cd gfx8
del *.wal
goto x
echo %CD%
next
