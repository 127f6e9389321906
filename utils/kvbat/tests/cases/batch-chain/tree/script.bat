@echo off
echo in script
set FROM=script
second & echo rest of the line
echo never printed
