# Shared build helpers. Sources are globbed per folder so that adding a file never means editing
# a list someone else is also editing; CONFIGURE_DEPENDS makes Ninja notice new files.

option(VELMOR_WERROR "Treat compiler warnings in our own code as errors" OFF)
set(VELMOR_WARNINGS -Wall -Wextra)
if(VELMOR_WERROR)
  list(APPEND VELMOR_WARNINGS -Werror)
endif()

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

# velmor_library(<name> DIRS <dir>... [DEPS <target>...]): a static library of the folders' sources,
# with the project root as include root ("foundation/core/Error.h"). A folder with no sources yet
# still gives a target (an INTERFACE library) so that dependents can link it already.
function(velmor_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  velmor_glob(srcs ${ARG_DIRS})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${VELMOR_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()
