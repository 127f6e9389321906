@echo off
echo .
echo .
echo .
echo //=========================================
echo //  NEW LEAKTEST COMPILE: C:\KVtools\kvmapdev\mymapset\mymap.map
echo //=========================================
set STARTDATE=%DATE%
set STARTTIME=%TIME%
PATH=C:\KVtools
SET GAMEDIR=C:\Korvane\data
qbsp3 -chop 256 -leaktest C:\KVtools\kvmapdev\mymapset\mymap.map
mkdir C:\Korvane\data\maps
copy C:\KVtools\kvmapdev\mymapset\mymap.bsp C:\Korvane\data\maps
echo .
echo . LEAKTEST COMPILE FINISHED!
echo . Started at: %STARTDATE% - %STARTTIME%
echo . Ended at: %DATE% - %TIME%
echo .
pause
