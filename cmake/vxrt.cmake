# Flags for the library's own translation units.
# Unwind tables everywhere: a program's exception may pass through library
# frames (a qsort comparison, a stream-class virtual function).
set(VXRT_COMMON_FLAGS -m32 -march=i686 -fshort-wchar -fno-pie -fno-stack-protector
    -fasynchronous-unwind-tables -Wall -Wextra -Werror)
set(VXRT_CXX_FLAGS -std=c++17 -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-use-cxa-atexit)

function(vxrt_library_flags tgt)
  target_compile_options(${tgt} PRIVATE ${VXRT_COMMON_FLAGS} -O2 -fno-reorder-functions -ffreestanding -fno-builtin -nostdinc
    $<$<COMPILE_LANGUAGE:CXX>:${VXRT_CXX_FLAGS}>)
  target_include_directories(${tgt} PRIVATE ${CMAKE_SOURCE_DIR}/include ${CMAKE_SOURCE_DIR})
  # Classes that programs built with RTTI derive from or catch (stream
  # classes, demangler names, the exception and type-descriptor classes)
  # carry their type descriptors.
  get_target_property(srcs ${tgt} SOURCES)
  foreach(s ${srcs})
    if(s MATCHES "^${CMAKE_SOURCE_DIR}/(cxxrt|cpplib|iostream)/.*\\.cpp$")
      set_property(SOURCE ${s} APPEND PROPERTY COMPILE_OPTIONS -frtti)
    endif()
    # The nothrow storage operators catch what the plain forms throw.
    if(s MATCHES "^${CMAKE_SOURCE_DIR}/cxxrt/(nothrow|new_aligned)\\.cpp$")
      set_property(SOURCE ${s} APPEND PROPERTY COMPILE_OPTIONS -fexceptions)
    endif()
  endforeach()
endfunction()

# The compiler's unwinder, which the g++ exception runtime runs on.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -m32 -print-file-name=libgcc_eh.a
                OUTPUT_VARIABLE VXRT_LIBGCC_EH OUTPUT_STRIP_TRAILING_WHITESPACE)

# What programs on vxrt are compiled without: the library's own results, not
# the compiler's idea of them (comparisons return their documented values, the
# class functions their class bits, formatted output is not rewritten into
# puts/strcpy, which would not print a null %s as nothing).  The drivers get
# the same list.
set(VXRT_NOBUILTIN -fno-builtin-strcmp -fno-builtin-strncmp -fno-builtin-memcmp
    -fno-builtin-printf -fno-builtin-fprintf -fno-builtin-sprintf -fno-builtin-vprintf
    -fno-builtin-vfprintf -fno-builtin-vsprintf -fno-builtin-snprintf -fno-builtin-vsnprintf -fno-builtin-isalnum -fno-builtin-isalpha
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
    $<$<COMPILE_LANGUAGE:CXX>:-std=c++17 -fno-threadsafe-statics -fcheck-new>
    -Wno-error=unused-parameter)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/include)
  target_link_options(${name} PRIVATE -m32 -nostdlib -static -no-pie -Wl,--eh-frame-hdr
    ${CMAKE_BINARY_DIR}/lib/crt0.o)
  target_link_libraries(${name} PRIVATE ${P_LIBS} -Wl,--start-group vxrt ${VXRT_LIBGCC} ${VXRT_LIBGCC_EH}
    -Wl,--end-group)
  add_dependencies(${name} crt0)
  set_target_properties(${name} PROPERTIES LINK_DEPENDS ${CMAKE_BINARY_DIR}/lib/crt0.o)
endfunction()
