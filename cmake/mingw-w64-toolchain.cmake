# Cross-builds for 64-bit Windows with Debian's MinGW-w64, the posix flavour (std::thread and
# std::mutex, as Qt's MinGW builds expect). scripts/build-windows passes the rest: the folders of
# the Windows builds of Qt, LEMON and GoogleTest (CMAKE_PREFIX_PATH and CMAKE_FIND_ROOT_PATH), the
# system's Qt for moc, rcc and uic (QT_HOST_PATH), and Wine (CMAKE_CROSSCOMPILING_EMULATOR),
# through which ctest runs the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_PREFIX}-windres)

# Libraries and headers come from the target's prefixes (the MinGW sysroot and the folders given),
# never from the Linux system; programs (moc, rcc) from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
