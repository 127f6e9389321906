@echo off
echo.
echo Setting Quarnedit's Korvane Game directory to <DIR>/my game ^& 100%% and your MapDev directory to <DIR>/maps ^(mine^)...
echo.

files\filescan -f files\settings.prj -s KVDIR -r "<DIR>/my game & 100%%" -o settings.prj -fWrite > nul
files\filescan -f settings.prj -s MAPDIR -r "<DIR>/maps (mine)" -o settings.prj -fWrite > nul

files\filescan -f files\gamedir.bat -s KVDIR -r "<DIR>/my game & 100%%" -o gamedir.bat -fWrite > nul
files\filescan -f gamedir.bat -s MAPDIR -r "<DIR>/maps (mine)" -o gamedir.bat -fWrite > nul

files\filescan -f files\makewal.bat -s KVDIR -r "<DIR>/my game & 100%%" -o makewal.bat -fWrite > nul
files\filescan -f makewal.bat -s MAPDIR -r "<DIR>/maps (mine)" -o makewal.bat -fWrite > nul

SET "GAMEDIR=<DIR>/my game & 100%%\data"
SET "DLLSDIR=<DIR>/my game & 100%%\dlls"
SET "KVMAPS=<DIR>/maps (mine)"

echo copy kv_ents.def <DIR>/my game ^& 100%%\dlls
copy files\kv_ents.def "%DLLSDIR%"

echo copy region.wal <DIR>/my game ^& 100%%\data\textures\protex
echo copy caulk.wal <DIR>/my game ^& 100%%\data\textures\protex
mkdir "%GAMEDIR%\textures"
mkdir "%GAMEDIR%\textures\protex"
copy files\region.wal "%GAMEDIR%\textures\protex"
copy files\caulk.wal "%GAMEDIR%\textures\protex"

echo copy example.map <DIR>/maps ^(mine^)\example
echo copy e3m1a.map <DIR>/maps ^(mine^)\example
echo copy e3m1b.map <DIR>/maps ^(mine^)\example
echo copy e3m1c.map <DIR>/maps ^(mine^)\example
mkdir "%KVMAPS%\example"
copy files\example.map "%KVMAPS%\example"
copy files\e3m1a.map "%KVMAPS%\example"
copy files\e3m1b.map "%KVMAPS%\example"
copy files\e3m1c.map "%KVMAPS%\example"

echo Done.
echo.
pause
