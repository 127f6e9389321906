set "PATH=/opt/kv tools"
palgen gfx
@echo off
echo Deleting textures from /home/u/maps ^& more/set ^(1^)
echo .
echo DEL /games/k 100%%/data\textures\set ^(1^)
del "/games/k 100%%/data\textures\set (1)\colormap.bmp"
del "/games/k 100%%/data\textures\set (1)\*.wal"
echo DEL /home/u/maps ^& more/set ^(1^)\gfx8
del "/home/u/maps & more/set (1)\gfx8\*.bmp"
del "/home/u/maps & more/set (1)\gfx8\*.wal"
echo Converting 24-bit textures to 8-bit textures
palfit gfx gfx8
cd gfx8
echo Converting 8-bit BMPs to WALs
kvdata -colormap clip.bmp
kvdata -mipdir "set (1)"
mkdir "/games/k 100%%/data\textures\set (1)"
copy *.wal "/games/k 100%%/data\textures\set (1)"
copy colormap.bmp "/games/k 100%%/data\textures\set (1)"
echo ** .Wal files copied **
echo 
