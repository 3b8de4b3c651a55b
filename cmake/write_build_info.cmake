# Run by the build (cmake -P): writes OUT, a header naming APP_ID, VERSION and the commit of ROOT
# (COMMIT when given, else git's, with "-dirty" when tracked files differ from it, else
# "unknown"). The file is rewritten only when its text changes.
set(commit "${COMMIT}")
if(NOT commit MATCHES "^[A-Za-z0-9._+-]*$")
    message(FATAL_ERROR "TOLVARO_COMMIT may hold letters, digits and . _ + - only: '${commit}'")
endif()
if(commit STREQUAL "")
    set(commit "unknown")
    find_program(GIT git)
    if(GIT)
        execute_process(COMMAND "${GIT}" -C "${ROOT}" rev-parse --short=12 HEAD
                        OUTPUT_VARIABLE head RESULT_VARIABLE failed
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT failed AND head MATCHES "^[0-9a-f]+$")
            set(commit "${head}")
            execute_process(COMMAND "${GIT}" -C "${ROOT}" status --porcelain --untracked-files=no
                            OUTPUT_VARIABLE changes RESULT_VARIABLE failed ERROR_QUIET)
            if(NOT failed AND NOT changes STREQUAL "")
                string(APPEND commit "-dirty")
            endif()
        endif()
    endif()
endif()
set(text "// Written by the build: the program's name on the desktop, version and commit.\n")
string(APPEND text "#define TOLVARO_APP_ID \"${APP_ID}\"\n#define TOLVARO_VERSION \"${VERSION}\"\n")
string(APPEND text "#define TOLVARO_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
    if(old STREQUAL text)
        return()
    endif()
endif()
file(WRITE "${OUT}" "${text}")
