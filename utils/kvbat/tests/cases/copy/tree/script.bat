@echo off
copy src\one.txt dest
copy src\one.txt dest\renamed.txt
copy src\*.txt dest
copy SRC\ONE.TXT copied.txt
copy src\missing.txt dest
copy src\*.none dest
copy nowhere\*.txt dest
copy src\one.txt src
copy src\one.txt nowhere\
copy src\one.txt nowhere\x.txt
copy src joined.txt
copy src\*.txt joined2.txt
copy /Y src\three.dat
copy
copy dest\one.txt dest\renamed.txt /y
