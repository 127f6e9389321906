@echo off
echo.
echo Setting Quarnedit's Korvane Game directory to C:\\Korvane and your MapDev directory to C:\\KVtools\\kvmapdev...
echo.

files\filescan -f files\settings.prj -s KVDIR -r C:\\Korvane -o settings.prj -fWrite > nul
files\filescan -f settings.prj -s MAPDIR -r C:\\KVtools\\kvmapdev -o settings.prj -fWrite > nul

files\filescan -f files\gamedir.bat -s KVDIR -r C:\\Korvane -o gamedir.bat -fWrite > nul
files\filescan -f gamedir.bat -s MAPDIR -r C:\\KVtools\\kvmapdev -o gamedir.bat -fWrite > nul

files\filescan -f files\makewal.bat -s KVDIR -r C:\\Korvane -o makewal.bat -fWrite > nul
files\filescan -f makewal.bat -s MAPDIR -r C:\\KVtools\\kvmapdev -o makewal.bat -fWrite > nul

SET GAMEDIR=C:\Korvane\data
SET DLLSDIR=C:\Korvane\dlls
SET KVMAPS=C:\KVtools\kvmapdev

echo copy kv_ents.def %DLLSDIR%
copy files\kv_ents.def %DLLSDIR%

echo copy region.wal %GAMEDIR%\textures\protex
echo copy caulk.wal %GAMEDIR%\textures\protex
mkdir %GAMEDIR%\textures
mkdir %GAMEDIR%\textures\protex
copy files\region.wal %GAMEDIR%\textures\protex
copy files\caulk.wal %GAMEDIR%\textures\protex

echo copy example.map %KVMAPS%\example
echo copy e3m1a.map %KVMAPS%\example
echo copy e3m1b.map %KVMAPS%\example
echo copy e3m1c.map %KVMAPS%\example
mkdir %KVMAPS%\example
copy files\example.map %KVMAPS%\example
copy files\e3m1a.map %KVMAPS%\example
copy files\e3m1b.map %KVMAPS%\example
copy files\e3m1c.map %KVMAPS%\example

echo Done.
echo.
pause
