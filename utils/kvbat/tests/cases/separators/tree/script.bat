@echo off
PATH=<DIR>\tools
echo one & echo two
tool --exit=1 && echo not shown || echo handled
mkdir d && echo made d
mkdir d || echo not shown, a folder that is there is no failure
copy missing.txt x || echo copy failed, handled
echo a&&echo b
