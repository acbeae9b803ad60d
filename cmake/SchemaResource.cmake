# Writes a resource file that lists every schema script, so that the programs
# carry their schema (":/schema/peda/…", ":/schema/pedc/…") and a new script
# needs no edit of a list: configuring again picks it up.
file(GLOB PEDA_SCHEMA_SCRIPTS CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/schema/peda/*.sql ${PROJECT_SOURCE_DIR}/schema/pedc/*.sql)
set(_qrc "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(f ${PEDA_SCHEMA_SCRIPTS})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
  string(APPEND _qrc "    <file alias=\"${rel}\">${f}</file>\n")
endforeach()
string(APPEND _qrc "  </qresource>\n</RCC>\n")
set(PEDA_SCHEMA_QRC ${CMAKE_BINARY_DIR}/schema.qrc)
file(CONFIGURE OUTPUT ${PEDA_SCHEMA_QRC} CONTENT "${_qrc}")
