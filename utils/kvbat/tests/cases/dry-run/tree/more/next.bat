echo in next
pause
