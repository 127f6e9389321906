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
qbsp3 -chop 512 -oldbounds -verboseentities -verbosebrushes -noweld -nocsg -noshare -notjunc -nowater -noopt -noprune -nomerge -nosubdiv -nodetail -fulldetail -nohints -glview -v -moddir C:\Korvane\mymod C:\KVtools\kvmapdev\mymapset\mymap.map
qvis3 -threads 8 -level 3 -nosort -v C:\KVtools\kvmapdev\mymapset\mymap.map
arghrad -threads 8 -bounce 3 -chop 128 -scale 0.50 -direct 2.00 -entity 1.25 -ambient 0.30 -extra -nopvs -dump -glview -buggedcolors -chopsky 64 -chopwarp 96 -choplight 128 -chopcurve 160 -maxlighta 200 -radmin 0.125 -nocolor -nominlimit -nobmodlight -nostopbleed -nocurve -nosplotchfix -onlybounce -v -moddir C:\Korvane\mymod C:\KVtools\kvmapdev\mymapset\mymap.map
mkdir C:\Korvane\mymod\maps
copy C:\KVtools\kvmapdev\mymapset\mymap.bsp C:\Korvane\mymod\maps
echo .
echo . FULL COMPILE FINISHED!
echo . Started at: %STARTDATE% - %STARTTIME%
echo . Ended at: %DATE% - %TIME%
echo .
pause
