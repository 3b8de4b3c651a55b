# Tests of what is installed and packaged; they run the build's own install rules.
if(TOLVARO_SANITIZE OR TOLVARO_FUZZ)
    set(TOLVARO_INSTRUMENTED instrumented)
endif()
add_test(NAME install_relocated
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/install_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR} ${TOLVARO_APP_ID} ${TOLVARO_INSTRUMENTED})
add_test(NAME desktop_files_valid
         COMMAND bash ${CMAKE_SOURCE_DIR}/tests/package/desktop_files_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_SOURCE_DIR} ${TOLVARO_APP_ID})
