# Cross-builds the Windows program with mingw-w64 (x86_64, POSIX threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
# Every program links the C and C++ runtimes in, so each file runs alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
