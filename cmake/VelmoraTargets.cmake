# Warnings, defines and sanitizers shared by every target of the project's own code.
function(velmora_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_CONTEXTLESS_CONNECT QT_NO_KEYWORDS)
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
  if(VELMORA_SANITIZE)
    # GCC's undefined set leaves out real-to-integer overflow; any report fails the test.
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow
      -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined,float-cast-overflow)
  endif()
  if(VELMORA_FUZZ)
    # clang only. Coroutines do not compile with the function sanitizer under
    # the fuzzer's instrumentation; undefined behaviour must stop the run.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize=function -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize=function)
  endif()
endfunction()

# The unit suite: tests that open no window and need no GL (no view, gl, e2e
# or assets label), i.e. our own readers, rules and services. They carry the
# `unit` label and the `unit_tests` target builds just them, so the sanitizer
# run in CI can build and run them without the whole program (docs/hardening.md).
add_custom_target(unit_tests)
function(velmora_mark_unit_test test target)
  get_test_property(${test} LABELS _labels)
  if(NOT _labels)
    set(_labels "")
  endif()
  foreach(_apart view gl e2e assets)
    if(_apart IN_LIST _labels)
      return()
    endif()
  endforeach()
  list(APPEND _labels unit)
  set_tests_properties(${test} PROPERTIES LABELS "${_labels}")
  add_dependencies(unit_tests ${target})
endfunction()

# A test executable under CTest. Usage:
#   velmora_add_test(NAME foo_test SOURCES a.cpp LIBS lib... [LABELS gl|view|e2e] [QT_TEST])
# GoogleTest is linked unless QT_TEST is given.
function(velmora_add_test)
  cmake_parse_arguments(T "QT_TEST;OWN_DISPLAY;OWN_SESSION" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  velmora_target_defaults(${T_NAME})
  # Tests read better with plain string literals; product code keeps the strict casts.
  get_target_property(_defs ${T_NAME} COMPILE_DEFINITIONS)
  list(REMOVE_ITEM _defs QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
  set_target_properties(${T_NAME} PROPERTIES COMPILE_DEFINITIONS "${_defs}")
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(T_QT_TEST)
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gmock Qt6::Test ${T_LIBS})
  endif()
  set(_command $<TARGET_FILE:${T_NAME}>)
  if(VELMORA_SANITIZE)
    list(PREPEND _command /usr/bin/env "LD_PRELOAD=${VELMORA_SANITIZER_PRELOAD}")
  endif()
  if(T_OWN_SESSION)
    # The keyring (a stored session) or the accessibility bus: its own, so it can
    # run beside the others too.
    list(PREPEND _command ${CMAKE_SOURCE_DIR}/tests/e2e/own_session.sh)
  endif()
  if(T_OWN_DISPLAY)
    # Real pointer and key input, or pixels read from the screen: on a display of
    # its own, so it can run beside the others. Each runs a whole program. (Outside
    # the session, whose services then start on this display.)
    list(PREPEND _command ${CMAKE_SOURCE_DIR}/tests/e2e/own_display.sh)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${_command})
  if(T_OWN_DISPLAY OR T_OWN_SESSION)
    set_tests_properties(${T_NAME} PROPERTIES PROCESSORS 3)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(VELMORA_SANITIZE)
    # Whole programs under ASan run about twice as long.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 2")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT} SKIP_RETURN_CODE 77)
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
  velmora_mark_unit_test(${T_NAME} ${T_NAME})
endfunction()
