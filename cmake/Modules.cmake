# Shared build settings and the one helper every module uses, so a module's CMakeLists stays a
# single call and adding a source file never needs a CMake edit.

add_library(tanker_options INTERFACE)
target_compile_options(tanker_options INTERFACE -Wall -Wextra -Wpedantic)
if(TANKER_WERROR)
  target_compile_options(tanker_options INTERFACE -Werror)
endif()
if(TANKER_SANITIZE)
  target_compile_options(tanker_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(tanker_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(tanker_options INTERFACE TANKER_SANITIZE=1)
endif()
if(TANKER_DEBUG_ADS)
  target_compile_definitions(tanker_options INTERFACE TANKER_DEBUG_ADS=1)
endif()
# An installed binary finds its content at this path from its own folder.
include(GNUInstallDirs)
set(TANKER_INSTALL_CONTENT_DIR ${CMAKE_INSTALL_DATADIR}/tanker-haul)
file(RELATIVE_PATH TANKER_CONTENT_FROM_BINARY /${CMAKE_INSTALL_BINDIR} /${TANKER_INSTALL_CONTENT_DIR})
target_compile_definitions(tanker_options INTERFACE
  TANKER_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  TANKER_VERSION="${PROJECT_VERSION}"
  TANKER_CONTENT_FROM_BINARY="${TANKER_CONTENT_FROM_BINARY}")

# The layers: which of our libraries may use which, from cmake/Layers.txt, the one table that both
# the build and scripts/check-layers read.
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/Layers.txt tanker_layer_rows REGEX "^[a-z]")
set(TANKER_LAYERS "")
foreach(row IN LISTS tanker_layer_rows)
  string(REGEX REPLACE "[ \t]+" ";" fields "${row}")
  list(POP_FRONT fields lib folder)
  list(APPEND TANKER_LAYERS ${lib})
  set(TANKER_LAYER_DIR_${lib} ${folder})
  set(TANKER_LAYER_DEPS_${lib} ${fields})
endforeach()

# tanker_module(NAME [DEPS ...]): a static library of every .cpp below NAME's folder in
# cmake/Layers.txt (less the folders of other libraries inside it), linked to the libraries the
# table lets it use and to DEPS, which name only libraries from outside the project. Its users
# include its headers by their path from the project root: #include "game/ui/framework/TopBar.h".
function(tanker_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(NOT DEFINED TANKER_LAYER_DIR_${name})
    message(FATAL_ERROR "tanker_module(${name}): no line for it in cmake/Layers.txt")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST TANKER_LAYERS)
      message(FATAL_ERROR "tanker_module(${name}): ${dep} is one of ours; say so in cmake/Layers.txt")
    endif()
  endforeach()
  set(deps ${TANKER_LAYER_DEPS_${name}} ${ARG_DEPS})
  set(dir ${TANKER_LAYER_DIR_${name}})
  set(srcs "")
  if(NOT dir STREQUAL "-")
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    foreach(other IN LISTS TANKER_LAYERS)
      set(inner ${TANKER_LAYER_DIR_${other}})
      if(NOT other STREQUAL name AND inner MATCHES "^${dir}/")
        list(FILTER srcs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${inner}/")
      endif()
    endforeach()
  endif()
  if(NOT srcs)
    # A module that has no sources (yet) still links, so its dependants configure.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tanker_options ${deps})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC tanker_options ${deps})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# tanker_test(NAME DIR [DEPS ...]): one GoogleTest binary of every .cpp below DIR, registered with ctest.
function(tanker_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  # The game follows the system's language; every test binary starts in its own English whatever
  # the machine's locale (tests/support/EnglishLocale.cpp), and the language tests choose theirs.
  add_executable(${name} ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/EnglishLocale.cpp)
  target_link_libraries(${name} PRIVATE tanker_options tanker_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Window runs cache their sounds in the XDG cache folder; tests keep theirs in the build tree.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
endfunction()
