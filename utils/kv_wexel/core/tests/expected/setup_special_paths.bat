@echo off
echo.
echo Setting Quarnedit's Korvane Game directory to /work/k/my game ^& 100%% and your MapDev directory to /work/k/maps ^(mine^)...
echo.

files\filescan -f files\settings.prj -s KVDIR -r "/work/k/my game & 100%%" -o settings.prj -fWrite > nul
files\filescan -f settings.prj -s MAPDIR -r "/work/k/maps (mine)" -o settings.prj -fWrite > nul

files\filescan -f files\gamedir.bat -s KVDIR -r "/work/k/my game & 100%%" -o gamedir.bat -fWrite > nul
files\filescan -f gamedir.bat -s MAPDIR -r "/work/k/maps (mine)" -o gamedir.bat -fWrite > nul

files\filescan -f files\makewal.bat -s KVDIR -r "/work/k/my game & 100%%" -o makewal.bat -fWrite > nul
files\filescan -f makewal.bat -s MAPDIR -r "/work/k/maps (mine)" -o makewal.bat -fWrite > nul

SET "GAMEDIR=/work/k/my game & 100%%\data"
SET "DLLSDIR=/work/k/my game & 100%%\dlls"
SET "KVMAPS=/work/k/maps (mine)"

echo copy kv_ents.def /work/k/my game ^& 100%%\dlls
copy files\kv_ents.def "%DLLSDIR%"

echo copy region.wal /work/k/my game ^& 100%%\data\textures\protex
echo copy caulk.wal /work/k/my game ^& 100%%\data\textures\protex
mkdir "%GAMEDIR%\textures"
mkdir "%GAMEDIR%\textures\protex"
copy files\region.wal "%GAMEDIR%\textures\protex"
copy files\caulk.wal "%GAMEDIR%\textures\protex"

echo copy example.map /work/k/maps ^(mine^)\example
echo copy e3m1a.map /work/k/maps ^(mine^)\example
echo copy e3m1b.map /work/k/maps ^(mine^)\example
echo copy e3m1c.map /work/k/maps ^(mine^)\example
mkdir "%KVMAPS%\example"
copy files\example.map "%KVMAPS%\example"
copy files\e3m1a.map "%KVMAPS%\example"
copy files\e3m1b.map "%KVMAPS%\example"
copy files\e3m1c.map "%KVMAPS%\example"

echo Done.
echo.
pause
