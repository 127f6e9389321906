@echo off
echo .
echo .
echo .
echo //=========================================
echo //  NEW FULL COMPILE: C:\KVtools\kvmapdev\mymapset\mymap.map
echo //=========================================
set STARTDATE=%DATE%
set STARTTIME=%TIME%
PATH=C:\KVtools
SET GAMEDIR=C:\Korvane\data
qbsp3 -chop 256 C:\KVtools\kvmapdev\mymapset\mymap.map
qvis3 -threads 4 -level 3 C:\KVtools\kvmapdev\mymapset\mymap.map
qrad3 -threads 4 -bounce 1 -chop 128 C:\KVtools\kvmapdev\mymapset\mymap.map
mkdir C:\Korvane\data\maps
copy C:\KVtools\kvmapdev\mymapset\mymap.bsp C:\Korvane\data\maps
echo .
echo . FULL COMPILE FINISHED!
echo . Started at: %STARTDATE% - %STARTTIME%
echo . Ended at: %DATE% - %TIME%
echo .
pause
