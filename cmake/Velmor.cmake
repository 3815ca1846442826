# Shared build helpers. Sources are globbed per folder so that adding a file never means editing
# a list someone else is also editing; CONFIGURE_DEPENDS makes Ninja notice new files.

option(VELMOR_WERROR "Treat compiler warnings in our own code as errors" OFF)
set(VELMOR_WARNINGS -Wall -Wextra)
if(VELMOR_WERROR)
  list(APPEND VELMOR_WARNINGS -Werror)
endif()

# ccache, when the machine has it, makes a rebuild of unchanged files nearly free; nothing needs
# it (scripts/setup installs it). Precompiled headers are only taken from its cache when it may
# skip their defines and times. Paths under the source folder are hashed relative to it and the
# build folder's own path is left out, so a second clone of the same commit at any other path (a
# CI checkout, a plain clone in /tmp) finds the objects the first one compiled, the precompiled
# headers and the programs that reuse their host's header included, as long as the same user
# builds it (the cache is the user's). Only the two files that compile the clone's own paths in
# (tests/support/TestPaths.cpp, bench/support/BenchPaths.cpp) are compiled again; an object whose
# source or any header it reads differs between the two commits is too. That holds after an
# incremental build of the first clone as well: a precompiled header compiled again there is made
# afresh, as in a new clone (cmake/compile-launcher). The size is enough for the debug, release
# and ThreadSanitizer builds of the whole tree.
# Every compile goes through cmake/compile-launcher, which removes the precompiled header a
# compile is about to write first (why: see the script).
find_program(VELMOR_CCACHE ccache)
if(NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher ${CMAKE_SOURCE_DIR}/cmake/compile-launcher)
  if(VELMOR_CCACHE)
    set(launcher ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=15G
      ${launcher} ${VELMOR_CCACHE})
  endif()
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

# A test build links some hundred programs, each with the whole game and its debug information;
# the system's default linker spends most of a minute's compile on each. lld, when the machine has
# it, links the same programs in a few seconds; without it the default stays. mold (1.10, the
# distribution's) is not taken although it is faster still: on some inputs it never finishes (one
# test program's link went on for over an hour, one thread at full speed, where lld links the
# same objects in under a second), and on others it placed a fixed-address program's protected
# range where the loader could not protect it, so the program did not start.
include(CheckLinkerFlag)
set(VELMOR_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: lld when present, else the compiler's default)")
if(VELMOR_LINKER)
  add_link_options(-fuse-ld=${VELMOR_LINKER})
else()
  check_linker_flag(CXX -fuse-ld=lld VELMOR_HAS_LINKER_lld)
  if(VELMOR_HAS_LINKER_lld)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The standard headers nearly every file includes are most of what the compiler reads for it
# (libstdc++ in C++20 gives about 60,000 of a typical file's 66,000 lines), so they are
# precompiled: once for each library, and once for all the programs of a kind (the tests, the
# benchmarks, the fuzz replays), which reuse their host's header. The checks' clang-tidy reads
# every file without it, so a file that leans on it for an include it lacks still fails there.
option(VELMOR_PCH "Precompile the standard headers nearly every file includes" ON)
set(VELMOR_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <map> <memory> <optional> <span> <string> <string_view> <unordered_map> <utility>
  <vector>)

# velmor_precompile(<target> [<header>...]): precompiles the standard headers, and the given
# library headers, for the target's own files.
function(velmor_precompile target)
  if(VELMOR_PCH)
    target_precompile_headers(${target} PRIVATE ${VELMOR_PCH_STD} ${ARGN})
  endif()
endfunction()

# velmor_reuse_precompiled(<target> <host>): the target's files take the host's precompiled
# header; the two must be compiled with the same options.
function(velmor_reuse_precompiled target host)
  if(VELMOR_PCH)
    target_precompile_headers(${target} REUSE_FROM ${host})
  endif()
endfunction()

# velmor_glob(<out-var> <dir>...): every .cpp/.c under the given folders.
function(velmor_glob out)
  set(found)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND found ${files})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# velmor_library(<name> DIRS <dir>... [DEPS <target>...] [PCH <header>...]): a static library of
# the folders' sources, with the project root as include root ("foundation/core/Error.h") and the
# standard headers and the PCH ones precompiled. A folder with no sources yet
# still gives a target (an INTERFACE library) so that dependents can link it already.
function(velmor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PCH" ${ARGN})
  velmor_glob(srcs ${ARG_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VELMOR_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    velmor_precompile(${name} ${ARG_PCH})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
