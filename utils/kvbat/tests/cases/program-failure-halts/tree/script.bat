@echo off
PATH=<DIR>\tools
tool --exit=0
tool --exit=1
echo still running
tool --exit=0
