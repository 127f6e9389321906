@echo off
echo round
script
