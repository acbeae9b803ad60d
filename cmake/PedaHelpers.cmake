# Small helpers so that each area is one library built from the files of its
# folder; adding a source file needs no CMake edit.

# No precompiled headers: every file includes the class headers it uses, and
# a plain compile caches well.

# peda_library(<target> DIR <folder> [GUI] [LIBS ...])
function(peda_library target)
  cmake_parse_arguments(A "GUI" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${A_DIR}/*.cpp ${A_DIR}/*.h ${A_DIR}/*.ui ${A_DIR}/*.qrc)
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()

# peda_test(<target> DIR <folder> [LIBS ...]): one executable per test folder,
# every TEST() a CTest case so that ctest -j runs them in parallel.
function(peda_test target)
  cmake_parse_arguments(A "" "DIR" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE test_support ${A_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PEDA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
