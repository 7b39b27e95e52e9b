# plenix_add_tests(<name> SOURCES ... LIBS ... [LABELS ...] [ENV var=value ...]
#                  [PROPERTIES prop value ...])
# One GoogleTest executable per folder of tests, registered case by case.
# Label "sanitize" marks the suites that the sanitizer build runs again;
# PROPERTIES are further test properties of every case (fixtures, locks).
function(plenix_add_tests name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV;PROPERTIES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  set(props "")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  list(APPEND props ${T_PROPERTIES})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ${props}
    DISCOVERY_TIMEOUT 60)
endfunction()

# plenix_add_test_run(<name> PREFIX <prefix> [LABELS ...] [ENV var=value])
# Registers the cases of a plenix_add_tests executable once more, with their
# names prefixed, for example under another locale.
function(plenix_add_test_run name)
  cmake_parse_arguments(T "" "PREFIX" "LABELS;ENV" ${ARGN})
  set(props "")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  if(T_ENV)
    list(APPEND props ENVIRONMENT "${T_ENV}")
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_PREFIX}"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
    PROPERTIES ${props}
    DISCOVERY_TIMEOUT 60)
endfunction()
