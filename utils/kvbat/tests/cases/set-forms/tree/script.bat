@echo off
set KVBA=1
set "KVBB=x & y"
set "KVBC=quoted" ignored after the last quote
set KVBD=trailing  
echo [%KVBA%] "[%KVBB%]" [%KVBC%] [%KVBD%]
set kvba=lower
echo [%KVBA%]
set KVB
set KVBA=
echo [%KVBA%]
set KVBA
set =x
PATH=C:\x;D:\y
path
path ;
path
set DATE=fixed
echo %DATE% %TIME%
set "KVBE=a"b"c" tail
echo [%KVBE%]
