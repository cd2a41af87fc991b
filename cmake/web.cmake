# The web build (emcmake, Debian's emscripten): the libraries the framework
# needs, made from what the machine has, and `lumo_add_web_page`, which turns
# a program into a page of its own.

# stb's decoder and PNG writer, compiled from Debian's headers: Debian's
# library is native code.
add_library(lumo_web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/../src/platform/web/stb_implementation.c)
target_include_directories(lumo_web_stb SYSTEM PUBLIC /usr/include/stb)
add_library(PkgConfig::LUMO_STB ALIAS lumo_web_stb)

# nlohmann-json's headers through a folder that holds nothing else: its
# CMake package would add /usr/include, whose C library hides the web's.
set(LUMO_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${LUMO_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${LUMO_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${LUMO_WEB_INCLUDE})

# A missing config.ini is reported through an exception that is caught, so
# exceptions must work, in the framework and in every program linking it.
# The 30 s recording ring outgrows the first heap. The runtime exits when
# the loop stops, so the page can say so. Programs get these through lumo.
add_compile_options(-fexceptions)
add_library(lumo_web_options INTERFACE)
target_compile_options(lumo_web_options INTERFACE -fexceptions)
# The web's SDL2 lies outside emscripten's root, where CMake looks for it.
target_link_directories(lumo_web_options INTERFACE ${LUMO_SDL2_LIBRARY_DIRS})
target_link_options(lumo_web_options INTERFACE -fexceptions -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -lidbfs.js)

set(LUMO_WEB_OUTPUT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Where each program's page folder goes")

# lumo_add_web_page(<target> [NAME <page name>] [FILES <folder>@<path in the page> ...])
# Builds <target> as <output>/<name>/ with index.html, <name>.js, .wasm and
# .data. The data holds the framework's assets at /assets, where the
# program finds them beside itself, and every FILES folder at its path.
function(lumo_add_web_page target)
  cmake_parse_arguments(PAGE "" "NAME" "FILES" ${ARGN})
  if(NOT PAGE_NAME)
    set(PAGE_NAME ${target})
  endif()
  set(folder ${LUMO_WEB_OUTPUT_DIR}/${PAGE_NAME})
  set(web ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../src/platform/web)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${PAGE_NAME} SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${folder})
  # Each folder packed at its path (SHELL: keeps each option with its value,
  # as CMake drops repeated options); a changed file packs the data again.
  set(packed "")
  set(packed_files "")
  foreach(entry ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../assets@/assets ${PAGE_FILES})
    list(APPEND packed "SHELL:--preload-file ${entry}")
    string(REGEX REPLACE "@.*$" "" source ${entry})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
    list(APPEND packed_files ${files})
  endforeach()
  target_link_options(${target} PRIVATE "SHELL:--pre-js ${web}/lumo_storage.js" ${packed})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/lumo_storage.js ${packed_files})
  set(LUMO_PAGE_NAME ${PAGE_NAME})
  configure_file(${web}/page.html ${folder}/index.html @ONLY)
endfunction()
