@echo off
del d\*.wal
del d\*.wal
del D\C.BMP
del d\nothing.txt
del nowhere\*.wal
del e\*.* < no.txt
del e < yes.txt
del f\*
del /q f\*
del
del /s d
echo done
