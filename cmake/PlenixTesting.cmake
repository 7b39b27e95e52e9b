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

# plenix_add_tsan_tests(<name> TARGETS ... SOURCES ... [INCLUDES ...])
# Work done in ranges on several threads once more under ThreadSanitizer:
# the sources of the TARGETS (libraries) are compiled into the test with the
# thread checks beside its own SOURCES, with the TARGETS' include folders and
# INCLUDES; a race stops the run.  Not in the AddressSanitizer build, which
# cannot be combined with them.
function(plenix_add_tsan_tests name)
  if(PLENIX_SANITIZE)
    return()
  endif()
  cmake_parse_arguments(T "" "" "TARGETS;SOURCES;INCLUDES" ${ARGN})
  set(sources "")
  foreach(t IN LISTS T_TARGETS)
    get_target_property(target_sources ${t} SOURCES)
    get_target_property(dir ${t} SOURCE_DIR)
    foreach(s IN LISTS target_sources)
      cmake_path(ABSOLUTE_PATH s BASE_DIRECTORY "${dir}")
      list(APPEND sources "${s}")
    endforeach()
  endforeach()
  plenix_add_tests(${name}
    SOURCES ${sources} ${T_SOURCES}
    ENV TSAN_OPTIONS=halt_on_error=1:abort_on_error=1)
  foreach(t IN LISTS T_TARGETS)
    target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:${t},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_include_directories(${name} PRIVATE ${T_INCLUDES})
  target_compile_options(${name} PRIVATE -fsanitize=thread -g)
  target_link_options(${name} PRIVATE -fsanitize=thread)
endfunction()
