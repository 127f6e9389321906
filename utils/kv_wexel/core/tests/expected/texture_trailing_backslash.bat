PATH=C:\KVtools
palgen gfx
@echo off
echo Deleting textures from C:\KVtools\kvmapdev\mymapset\
echo .
echo DEL C:\Korvane\data\textures\
del C:\Korvane\data\textures\\colormap.bmp
del C:\Korvane\data\textures\\*.wal
echo DEL C:\KVtools\kvmapdev\mymapset\\gfx8
del C:\KVtools\kvmapdev\mymapset\\gfx8\*.bmp
del C:\KVtools\kvmapdev\mymapset\\gfx8\*.wal
echo Converting 24-bit textures to 8-bit textures
palfit gfx gfx8
cd gfx8
echo Converting 8-bit BMPs to WALs
kvdata -colormap clip.bmp
kvdata -mipdir 
mkdir C:\Korvane\data\textures\
copy *.wal C:\Korvane\data\textures\
copy colormap.bmp C:\Korvane\data\textures\
echo ** .Wal files copied **
echo 
