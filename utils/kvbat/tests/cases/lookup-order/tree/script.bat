@echo off
PATH=<DIR>\bin1;<DIR>\bin2
qbsp3 one
qvis3 two
qrad3 three
Palgen four
files\tool five
files\nothere six
