makewal.bat
