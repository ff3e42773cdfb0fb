# The web build's libraries (scripts/web-deps.sh builds them once into GUNNER_WEB_PREFIX): bullet,
# muparser and fmt from Debian's source packages built for WebAssembly; glm, nlohmann json, stb
# and CLI11 header-only from their Debian folders. The browser gives the rest: WebGL 2, input
# events (emscripten/html5.h) and the file system (IndexedDB through IDBFS).
set(GUNNER_WEB_PREFIX "$ENV{HOME}/.cache/gunner-web/prefix" CACHE PATH "What scripts/web-deps.sh built")
set(_web_include ${GUNNER_WEB_PREFIX}/include)
set(_web_lib ${GUNNER_WEB_PREFIX}/lib)
if(NOT EXISTS ${_web_lib}/libBulletCollision.a)
  message(FATAL_ERROR "The web libraries are missing under ${GUNNER_WEB_PREFIX}: run scripts/web-deps.sh")
endif()

# Emscripten's libc++ has only <experimental/coroutine>: the web's compatibility header maps it.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/web/compat)

function(gunner_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${_web_include} ${ARGN})
endfunction()
function(gunner_web_library target)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${_web_lib}/${ARGV1}
                                             INTERFACE_INCLUDE_DIRECTORIES ${_web_include})
endfunction()

gunner_web_headers(glm::glm)
gunner_web_headers(nlohmann_json::nlohmann_json)
gunner_web_headers(CLI11::CLI11)
gunner_web_headers(Threads::Threads)
gunner_web_headers(gunner_stb ${_web_include}/stb)
gunner_web_library(fmt::fmt libfmt.a)
gunner_web_library(muparser::muparser libmuparser.a)
add_library(gunner_bullet INTERFACE)
target_include_directories(gunner_bullet SYSTEM INTERFACE ${_web_include}/bullet)
target_link_libraries(gunner_bullet INTERFACE ${_web_lib}/libBulletCollision.a ${_web_lib}/libLinearMath.a)

set(GUNNER_GL_HEADER "platform/web/WebGl.h")
set(GUNNER_GL_LIBRARY "")
