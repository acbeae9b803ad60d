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
  peda_unity_by_folder(${target})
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
  peda_unity_by_folder(${target})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;PEDA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# peda_unity_by_folder(<target>): compile the target's sources in batches of at
# most eight files of one folder. Parsing the Qt and standard headers is most
# of a file's compile time, so a batch costs about a fifth of its files built
# one by one. File-local names (anonymous namespaces, statics) must therefore
# be unique within a folder. Folders named in PEDA_FOLDERS_FILE_BY_FILE and
# files named in PEDA_FILES_FILE_BY_FILE (relative to the source root) still
# compile file by file.
function(peda_unity_by_folder target)
  get_target_property(srcs ${target} SOURCES)
  set(count_vars)
  foreach(f ${srcs})
    if(NOT f MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(dir ${abs} DIRECTORY)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    file(RELATIVE_PATH rel_file ${PROJECT_SOURCE_DIR} ${abs})
    if(rel IN_LIST PEDA_FOLDERS_FILE_BY_FILE OR rel_file IN_LIST PEDA_FILES_FILE_BY_FILE)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${rel}" key)
    if(NOT DEFINED n_${key})
      set(n_${key} 0)
    endif()
    math(EXPR batch "${n_${key}} / 8")
    math(EXPR n_${key} "${n_${key}} + 1")
    set_source_files_properties(${abs} PROPERTIES UNITY_GROUP "${key}_${batch}")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
