@echo off
PATH=<DIR>\tools
qbsp3 -chop 256 x.map
echo goes on
files\filescan -f x > nul
"my tool" arg
echo end
