@echo off
echo.
echo
echo:colon
echo/slash
echo  two spaces
echo a ^& b ^| c ^> d ^< e ^^ f ^(g^)
echo "quoted & | > stuff"
echo 100%% done, 50% off, [%UNDEFINED_KVBAT_VAR%]
echo tab	separated
echo   off   
echo still off
echo On
echo hi > nul
@echo shown without the prompt
  rem a comment > nofile.txt
:label
echo off
echo.after
