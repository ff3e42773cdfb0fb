# The build type a player's copy of the game ships with. The source tree's assets/ stay a
# Development build (the test screen's reload button and the log viewer's corner button show);
# what is installed (and what a web build packs) carries GUNNER_SHIPPED_BUILD_TYPE instead:
#
#   cmake -S . -B build -DGUNNER_SHIPPED_BUILD_TYPE=SoftLaunch
#
# gunner_shipped_build_setting(<out-var>) writes the asset "BuildHelpersSetting.json" with that
# build type into the build tree (once per configure) and sets <out-var> to its path.

set(GUNNER_SHIPPED_BUILD_TYPE "Launch" CACHE STRING
    "Build type of the installed game's BuildHelpersSetting asset: Development, UA, SoftLaunch or Launch")
set(GUNNER_BUILD_TYPES Development UA SoftLaunch Launch)
set_property(CACHE GUNNER_SHIPPED_BUILD_TYPE PROPERTY STRINGS ${GUNNER_BUILD_TYPES})

function(gunner_shipped_build_setting out_var)
  list(FIND GUNNER_BUILD_TYPES "${GUNNER_SHIPPED_BUILD_TYPE}" type_index)
  if(type_index LESS 0)
    message(FATAL_ERROR "GUNNER_SHIPPED_BUILD_TYPE is \"${GUNNER_SHIPPED_BUILD_TYPE}\"; "
                        "one of ${GUNNER_BUILD_TYPES} is expected")
  endif()
  set(source ${PROJECT_SOURCE_DIR}/assets/BuildHelpersSetting.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  string(REGEX REPLACE "\"buildType\"[ \t]*:[ \t]*[0-9]+" "\"buildType\": ${type_index}" shipped "${text}")
  if(shipped STREQUAL text AND NOT text MATCHES "\"buildType\": ${type_index}")
    message(FATAL_ERROR "${source} has no \"buildType\" field to set")
  endif()
  set(out ${PROJECT_BINARY_DIR}/shipped/BuildHelpersSetting.json)
  file(CONFIGURE OUTPUT ${out} CONTENT "${shipped}" @ONLY)
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()
