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

# tanker_module(NAME DIR [DEPS ...]): a static library of every .cpp below DIR.
function(tanker_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A module that has no sources yet still links, so its dependants configure.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tanker_options ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC tanker_options ${ARG_DEPS})
endfunction()

# tanker_test(NAME DIR [DEPS ...]): one GoogleTest binary of every .cpp below DIR, registered with ctest.
function(tanker_test name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE tanker_options tanker_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # Window runs cache their sounds in the XDG cache folder; tests keep theirs in the build tree.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300
                       ENVIRONMENT "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache")
endfunction()
