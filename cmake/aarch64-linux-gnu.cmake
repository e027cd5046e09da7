# Cross build of the command-line tool and its tests for 64-bit ARM Linux
# (Debian's g++-aarch64-linux-gnu), run here under qemu-user. No AVX2 there:
# the suite then tests the plain search path, the one arm64 machines take.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Linked statically, the programs need no ARM libraries at run time, and the
# emulator needs no library path.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(QUORVANE_QEMU qemu-aarch64-static)
if(QUORVANE_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVANE_QEMU})
endif()
