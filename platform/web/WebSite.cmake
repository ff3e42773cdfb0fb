# The web build's page program and its static site in ${GUNNER_WEB_SITE} (default build-web/site):
# index.html, gunner.js, gunner.wasm, gunner.data (the designer data and the fonts, packed), the
# web app manifest, the icon and the service worker that keeps the site for offline play.
set(GUNNER_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the web build puts its site")
set(_web_dir ${PROJECT_SOURCE_DIR}/platform/web/site)
set(_fonts /usr/share/fonts/truetype/dejavu)

add_executable(gunner_web ${PROJECT_SOURCE_DIR}/app/WebMain.cpp)
target_compile_options(gunner_web PRIVATE ${GUNNER_WARNINGS})
target_link_libraries(gunner_web PRIVATE gunner_app)
set_target_properties(gunner_web PROPERTIES OUTPUT_NAME gunner SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${GUNNER_WEB_SITE})
# The packed data: the designer data at /assets as a player's build (the site is what players get:
# the shipped BuildHelpersSetting, GUNNER_SHIPPED_BUILD_TYPE, Launch), and the two DejaVu fonts at
# /fonts.
gunner_shipped_build_setting(_shipped_setting)
set(_pack ${CMAKE_BINARY_DIR}/pack)
file(GLOB_RECURSE _assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
add_custom_command(OUTPUT ${_pack}/stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_pack}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${_pack}/assets
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_pack}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${_fonts}/DejaVuSans.ttf ${_fonts}/DejaVuSans-Bold.ttf ${_pack}/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy ${_shipped_setting} ${_pack}/assets/BuildHelpersSetting.json
  COMMAND ${CMAKE_COMMAND} -E touch ${_pack}/stamp
  DEPENDS ${_assets} ${_shipped_setting} VERBATIM)
add_custom_target(gunner_web_pack DEPENDS ${_pack}/stamp)
add_dependencies(gunner_web gunner_web_pack)
target_link_options(gunner_web PRIVATE
  -fwasm-exceptions -mtail-call -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_gunner_summary,_gunner_ready,_gunner_hold_at,_gunner_audio_fill,_gunner_audio_samples,_gunner_audio_peak,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  "--preload-file=${_pack}/assets@/assets" "--preload-file=${_pack}/fonts@/fonts")
set_property(TARGET gunner_web APPEND PROPERTY LINK_DEPENDS ${_pack}/stamp)
foreach(file index.html manifest.webmanifest sw.js icon.svg)
  configure_file(${_web_dir}/${file} ${GUNNER_WEB_SITE}/${file} COPYONLY)
endforeach()
