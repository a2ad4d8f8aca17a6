# Flags for the library's own translation units.
set(VXRT_COMMON_FLAGS -m32 -march=i686 -fshort-wchar -fno-pie -fno-stack-protector
    -fno-asynchronous-unwind-tables -Wall -Wextra -Werror)
set(VXRT_CXX_FLAGS -std=c++17 -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-use-cxa-atexit)

function(vxrt_library_flags tgt)
  target_compile_options(${tgt} PRIVATE ${VXRT_COMMON_FLAGS} -O2 -fno-reorder-functions -ffreestanding -fno-builtin -nostdinc
    $<$<COMPILE_LANGUAGE:CXX>:${VXRT_CXX_FLAGS}>)
  target_include_directories(${tgt} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR})
endfunction()

# What programs on vxrt are compiled without: the library's own results, not
# the compiler's idea of them (comparisons return their documented values, the
# class functions their class bits, formatted output is not rewritten into
# puts/strcpy, which would not print a null %s as nothing).  The drivers get
# the same list.
set(VXRT_NOBUILTIN -fno-builtin-strcmp -fno-builtin-strncmp -fno-builtin-memcmp
    -fno-builtin-printf -fno-builtin-fprintf -fno-builtin-sprintf -fno-builtin-vprintf
    -fno-builtin-vfprintf -fno-builtin-vsprintf -fno-builtin-isalnum -fno-builtin-isalpha
    -fno-builtin-iscntrl -fno-builtin-isdigit -fno-builtin-isgraph -fno-builtin-islower
    -fno-builtin-isprint -fno-builtin-ispunct -fno-builtin-isspace -fno-builtin-isupper
    -fno-builtin-isxdigit -fno-builtin-tolower -fno-builtin-toupper
    # the math functions' results and errors are the library's (no folding,
    # no inline fsqrt or sincos that would trap in the program's own code)
    -fno-builtin-sqrt -fno-builtin-log -fno-builtin-log10 -fno-builtin-exp -fno-builtin-pow
    -fno-builtin-sin -fno-builtin-cos -fno-builtin-tan -fno-builtin-asin -fno-builtin-acos
    -fno-builtin-atan -fno-builtin-atan2 -fno-builtin-sinh -fno-builtin-cosh -fno-builtin-tanh
    -fno-builtin-ldexp -fno-builtin-frexp -fno-builtin-modf -fno-builtin-ceil -fno-builtin-floor
    -fno-builtin-fmod -fno-builtin-hypot -fno-builtin-erf -fno-builtin-erfc -fno-builtin-lgamma
    -fno-builtin-gamma -fno-builtin-j0 -fno-builtin-j1 -fno-builtin-jn -fno-builtin-y0
    -fno-builtin-y1 -fno-builtin-yn -fno-builtin-cabs)
string(REPLACE ";" " " VXRT_NOBUILTIN_STR "${VXRT_NOBUILTIN}")

# A program that runs on vxrt: compiled and linked as the drivers do it.
# vxrt_program(name SOURCES ... [LIBS ...])
function(vxrt_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_compile_options(${name} PRIVATE ${VXRT_COMMON_FLAGS} -O1 -nostdinc ${VXRT_NOBUILTIN}
    $<$<COMPILE_LANGUAGE:CXX>:-std=c++17 -fno-exceptions -fno-rtti -fno-threadsafe-statics>
    -Wno-error=unused-parameter)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/include)
  target_link_options(${name} PRIVATE -m32 -nostdlib -static -no-pie ${CMAKE_BINARY_DIR}/lib/crt0.o)
  target_link_libraries(${name} PRIVATE ${P_LIBS} -Wl,--start-group vxrt ${VXRT_LIBGCC} -Wl,--end-group)
  add_dependencies(${name} crt0)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${CMAKE_BINARY_DIR}/lib/crt0.o)
endfunction()
