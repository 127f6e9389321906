@echo off
echo .
echo .
echo .
echo //=========================================
echo //  NEW FULL COMPILE: <DIR>/maps/mymap.map
echo //=========================================
set STARTDATE=%DATE%
set STARTTIME=%TIME%
PATH=<DIR>/tools
SET GAMEDIR=<DIR>/game/data
qbsp3 -chop 256 <DIR>/maps/mymap.map
qvis3 -threads 4 -level 3 <DIR>/maps/mymap.map
arghrad -threads 4 -bounce 1 -chop 128 <DIR>/maps/mymap.map
mkdir <DIR>/game/data\maps
copy <DIR>/maps/mymap.bsp <DIR>/game/data\maps
echo .
echo . FULL COMPILE FINISHED!
echo . Started at: %STARTDATE% - %STARTTIME%
echo . Ended at: %DATE% - %TIME%
echo .
pause
