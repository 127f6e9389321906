@echo off
PATH=<DIR>\tools
echo one & echo two
tool --exit=1 && echo not shown || echo handled
mkdir d && echo made d
mkdir d || echo d exists, handled
echo a&&echo b
