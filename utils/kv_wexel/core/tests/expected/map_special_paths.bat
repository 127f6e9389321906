@echo off
echo .
echo .
echo .
echo //=========================================
echo //  NEW FULL COMPILE: /home/u/my maps ^& more/100%% done/level one.map
echo //=========================================
set STARTDATE=%DATE%
set STARTTIME=%TIME%
set "PATH=/opt/kv tools"
SET "GAMEDIR=/games/Korvane (x)/data"
qbsp3 -chop 256 -moddir "/mods/my mod" "/home/u/my maps & more/100%% done/level one.map"
qvis3 -threads 4 -level 3 "/home/u/my maps & more/100%% done/level one.map"
arghrad -threads 4 -bounce 1 -chop 128 -moddir "/mods/my mod" "/home/u/my maps & more/100%% done/level one.map"
mkdir "/mods/my mod\maps"
copy "/home/u/my maps & more/100%% done/level one.bsp" "/mods/my mod\maps"
echo .
echo . FULL COMPILE FINISHED!
echo . Started at: %STARTDATE% - %STARTTIME%
echo . Ended at: %DATE% - %TIME%
echo .
pause
