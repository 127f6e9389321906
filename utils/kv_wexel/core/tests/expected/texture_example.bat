PATH=C:\KVtools
palgen gfx
@echo off
echo Deleting textures from C:\KVtools\kvmapdev\mymapset
echo .
echo DEL C:\Korvane\data\textures\mymapset
del C:\Korvane\data\textures\mymapset\colormap.bmp
del C:\Korvane\data\textures\mymapset\*.wal
echo DEL C:\KVtools\kvmapdev\mymapset\gfx8
del C:\KVtools\kvmapdev\mymapset\gfx8\*.bmp
del C:\KVtools\kvmapdev\mymapset\gfx8\*.wal
echo Converting 24-bit textures to 8-bit textures
palfit gfx gfx8
cd gfx8
echo Converting 8-bit BMPs to WALs
kvdata -colormap clip.bmp
kvdata -mipdir mymapset
mkdir C:\Korvane\data\textures\mymapset
copy *.wal C:\Korvane\data\textures\mymapset
copy colormap.bmp C:\Korvane\data\textures\mymapset
echo ** .Wal files copied **
echo 
