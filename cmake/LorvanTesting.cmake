# lorvan_add_test(name SOURCES a.cpp ... LIBS lib ... [SERVER] [XVFB])
#   Builds a test executable and registers it with CTest. Widget tests run offscreen.
#   SERVER: the test needs the loopback Firebird server (a CTest fixture starts and stops it).
#   XVFB:   the test needs a real X display (tray icons); it runs under xvfb-run.
#   DBUS:   the test needs a D-Bus session of its own (desktop notifications); it runs under
#           dbus-run-session with tests/support/session-bus.conf, which activates no service.
set(LORVAN_TEST_SERVER_PORT 3059 CACHE STRING "Port of the loopback Firebird server used by the tests")

# Test programs whose exit the leak check cannot trace (see below).
set(LORVAN_NO_LEAK_CHECK tst_cardimport tst_agendareminders)

function(lorvan_add_test name)
    cmake_parse_arguments(T "SERVER;XVFB;DBUS" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE lorvan_options Qt6::Test ${T_LIBS})
    if(LORVAN_SANITIZE)
        target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/sanitizer/ChildProgramSanitizer.cpp)
    endif()
    if(TARGET lorvan_testsupport)
        target_link_libraries(${name} PRIVATE lorvan_testsupport)
    endif()
    set(command $<TARGET_FILE:${name}>)
    if(T_DBUS)
        set(command dbus-run-session --config-file=${PROJECT_SOURCE_DIR}/tests/support/session-bus.conf --
                    ${command})
    endif()
    if(T_XVFB)
        set(command xvfb-run -a ${command})
    endif()
    add_test(NAME ${name} COMMAND ${command})
    set(env
        "QT_QPA_PLATFORM=offscreen"
        "LORVAN_TEST_PROGRAM_DIR=${LORVAN_PROGRAM_DIR}"
        "LORVAN_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "LORVAN_TEST_SERVER=127.0.0.1/${LORVAN_TEST_SERVER_PORT}")
    if(T_XVFB)
        list(REMOVE_ITEM env "QT_QPA_PLATFORM=offscreen")
    endif()
    if(LORVAN_SANITIZE)
        list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0"
            "LORVAN_CHILD_ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(LORVAN_SANITIZE AND name IN_LIST LORVAN_NO_LEAK_CHECK)
        # LeakSanitizer's tracer crashes at the exit of these programs (Firebird's threads still run);
        # every case has passed by then. Address and undefined-behaviour checks stay on.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
                     "ASAN_OPTIONS=detect_leaks=0:detect_stack_use_after_return=0")
    endif()
    if(T_SERVER)
        # One at a time: a test may stop the server for a while (a host going away).
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED firebird_server RESOURCE_LOCK loopback_server)
    endif()
endfunction()

# The loopback server of the terminal-mode tests: the same script a host machine uses. The tests keep
# their databases in private temporary folders, so the server runs as the user of the test run and may
# also open databases below the temporary folder.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(LORVAN_TEST_TEMP_DIR "$ENV{TMPDIR}")
else()
    set(LORVAN_TEST_TEMP_DIR /tmp)
endif()
add_test(NAME firebird_server_start
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fbserver.sh start --folder ${LORVAN_PROGRAM_DIR}
            --port ${LORVAN_TEST_SERVER_PORT} --user current --allow ${LORVAN_TEST_TEMP_DIR})
add_test(NAME firebird_server_stop
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fbserver.sh stop --folder ${LORVAN_PROGRAM_DIR})
set_tests_properties(firebird_server_start PROPERTIES FIXTURES_SETUP firebird_server)
set_tests_properties(firebird_server_stop PROPERTIES FIXTURES_CLEANUP firebird_server)
