# Test sources, mirroring src/.
set(TOLVARO_TEST_SOURCES)
foreach(area platform/core platform/io platform/resources platform/render platform/audio
             platform/physics platform/input platform/services platform/engine
             state terrain gameplay menus app reliability)
    include(tests/${area}/sources.cmake OPTIONAL)
endforeach()
list(APPEND TOLVARO_TEST_SOURCES tests/support/program_run.cpp tests/support/screen_shooter.cpp tests/support/test_support.cpp)
