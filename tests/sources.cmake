# Test sources, mirroring src/.
set(TOLVARO_TEST_SOURCES)
foreach(area platform/core platform/physics platform/render platform/audio platform/input
             platform/io platform/services state terrain gameplay menus app reliability)
    include(tests/${area}/sources.cmake OPTIONAL)
endforeach()
list(APPEND TOLVARO_TEST_SOURCES tests/support/program_run.cpp tests/support/screen_shooter.cpp tests/support/test_support.cpp)
