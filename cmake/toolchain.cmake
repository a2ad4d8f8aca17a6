# Cross-building a project for vxrt: cmake -DCMAKE_TOOLCHAIN_FILE=<prefix>/share/vxrt/toolchain.cmake
# The drivers sit in <prefix>/bin beside share/vxrt, in an installation and in
# a build tree alike.
get_filename_component(VXRT_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER "${VXRT_PREFIX}/bin/vxcc")
set(CMAKE_CXX_COMPILER "${VXRT_PREFIX}/bin/vxc++")
# Programs are static and self-contained: nothing of the build machine's
# libraries or headers may be found.
set(CMAKE_FIND_ROOT_PATH "${VXRT_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
