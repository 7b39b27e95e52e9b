# add_calc_plugin(<code> SOURCES ... [LIBS ...] [OUTPUT_DIR dir])
#
# Builds the calculation plug-in calc<code>.so.  It exports exactly the six
# names of the plug-in interface: everything else is hidden by default
# visibility, a version script and by not re-exporting the static libraries
# it links.
set(CALC_PLUGIN_VERSION_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/calc_plugin.map")

function(add_calc_plugin code)
  cmake_parse_arguments(P "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIR)
    set(P_OUTPUT_DIR "${PLENIX_PLUGIN_DIR}")
  endif()
  set(target calc${code})
  add_library(${target} MODULE ${P_SOURCES})
  target_link_libraries(${target} PRIVATE framework ${P_LIBS})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME calc${code}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY "${P_OUTPUT_DIR}")
  target_link_options(${target} PRIVATE
    "-Wl,--version-script=${CALC_PLUGIN_VERSION_SCRIPT}"
    -Wl,--exclude-libs,ALL
    -Wl,--no-undefined)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CALC_PLUGIN_VERSION_SCRIPT}")
  set_property(GLOBAL APPEND PROPERTY PLENIX_PLUGINS ${target})
endfunction()
