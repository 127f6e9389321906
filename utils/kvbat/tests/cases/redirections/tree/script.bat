@echo off
PATH=<DIR>\tools
tool --stderr=oops > out.txt 2>&1
tool --stderr=err 2> err.txt
tool --stderr=both 2>&1
echo first> "my file.txt"
echo second>>"my file.txt"
echo to stderr 1>&2
copy nothing.txt here.txt 2>nul
echo x > nowhere\f.txt
type < nothing.txt
tool > NUL
echo end
