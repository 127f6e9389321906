@echo off
set "GAMEDIR=/games/K & Co 100%%"
tools\tool "/My Maps/level one.map" "x & y" 100%% "a^b" a^^b ^&amp "" "say ""hi""" -moddir "%GAMEDIR%" back\slash *.wal
PATH=<DIR>\bin;<DIR>\tools
mkdir sub
cd sub
TOOL --cwd --env=GAMEDIR --env=PATH
