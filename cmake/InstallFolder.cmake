# The build assembles a runnable installation folder in build/bin: the
# folders the programs expect, the help files and the shipped configuration
# tables. The schema is built into the programs.
foreach(sub database Template Config help Output BACKTEMP)
  file(MAKE_DIRECTORY ${PEDA_BIN_DIR}/${sub})
endforeach()

file(GLOB_RECURSE PEDA_DATA_FILES CONFIGURE_DEPENDS
     RELATIVE ${PROJECT_SOURCE_DIR}/data ${PROJECT_SOURCE_DIR}/data/*)
set(PEDA_STAGED)
foreach(f ${PEDA_DATA_FILES})
  add_custom_command(OUTPUT ${PEDA_BIN_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/data/${f} ${PEDA_BIN_DIR}/${f}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${f})
  list(APPEND PEDA_STAGED ${PEDA_BIN_DIR}/${f})
endforeach()
add_custom_target(install_folder ALL DEPENDS ${PEDA_STAGED})

install(TARGETS peda mero sweeper peda-xlsread RUNTIME DESTINATION lib/peda)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION lib/peda)
# The user manual the build wrote from docs/manual.
install(FILES ${PEDA_MANUAL_PDF} DESTINATION lib/peda/help)
# The templates the build wrote from the report definitions.
install(DIRECTORY ${PEDA_BIN_DIR}/Template/ DESTINATION lib/peda/Template)
foreach(sub database Template Config help Output BACKTEMP)
  install(DIRECTORY DESTINATION lib/peda/${sub})
endforeach()
