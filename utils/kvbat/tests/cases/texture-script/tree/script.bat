PATH=<DIR>/tools
palgen gfx
@echo off
echo Deleting textures from <DIR>
echo .
echo DEL <DIR>/game\textures\work
del <DIR>/game\textures\work\colormap.bmp
del <DIR>/game\textures\work\*.wal
echo DEL <DIR>\gfx8
del <DIR>\gfx8\*.bmp
del <DIR>\gfx8\*.wal
echo Converting 24-bit textures to 8-bit textures
palfit gfx gfx8
cd gfx8
echo Converting 8-bit BMPs to WALs
kvdata -colormap clip.bmp
kvdata -mipdir work
mkdir <DIR>/game\textures\work
copy *.wal <DIR>/game\textures\work
copy colormap.bmp <DIR>/game\textures\work
echo ** .Wal files copied **
echo 
