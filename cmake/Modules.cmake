# Helpers that keep each module's CMakeLists.txt to a line or two.

set(GUNNER_WARNINGS -Wall -Wextra -Werror)
if(EMSCRIPTEN)
  # clang 14 takes the coroutine traits from std::experimental (platform/web/compat/coroutine).
  list(APPEND GUNNER_WARNINGS -Wno-deprecated-experimental-coroutine)
endif()
if(GUNNER_FUZZ)
  # Every module instrumented for coverage and checked by the sanitizers; warnings stay warnings,
  # since the normal build (g++) is the one that holds them to zero.
  set(GUNNER_WARNINGS -Wall -Wextra)
  # clang 14 cannot build coroutines with coverage and UBSan together: UBSan goes on the modules
  # the fuzzers aim at, which have none.
  add_compile_options(-fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(GUNNER_FUZZ_UBSAN_MODULES platform_base platform_input framework_save game_core)
endif()
if(GUNNER_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

function(gunner_add_modules dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# GUNNER_SOURCE_DIR, the source tree's absolute path, for the code that looks for the source
# tree's assets/ (tests, benchmarks, and SettingsAssets.cpp as the last place it looks). Only they
# get it: a path of the checkout on every compile line would keep ccache from finding a compile
# of another checkout of the same sources (CI's fresh clone), whose lines differ only by it.
add_library(gunner_source_dir INTERFACE)
target_compile_definitions(gunner_source_dir INTERFACE GUNNER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# gunner_module(<target> [DEPS <targets...>]): a static library of every .cpp in the folder.
function(gunner_module target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${GUNNER_WARNINGS})
    if(GUNNER_FUZZ AND target IN_LIST GUNNER_FUZZ_UBSAN_MODULES)
      target_compile_options(${target} PRIVATE -fsanitize=undefined -fno-sanitize-recover=undefined)
    endif()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# gunner_test(<target> [DEPS <targets...>]): one test executable of every .cpp in the folder.
function(gunner_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${GUNNER_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} gunner_source_dir GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# gunner_bench(<target> [DEPS <targets...>]): one benchmark executable of every .cpp in the folder.
function(gunner_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${GUNNER_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} gunner_source_dir benchmark::benchmark)
endfunction()

# gunner_link_window_module(<executable>): links a program of gunner_app without the window
# stack, which it loads as the module gunner_window when it opens a window (app/WindowStack.h).
# Its calls into the stack stay unbound until then (lazily bound, as every call of the
# executable into a library is); it exports every object of the platform layers the module
# binds to. A program outside app/ gets a copy of the module beside it.
function(gunner_link_window_module target)
  add_dependencies(${target} gunner_window)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set(whole "")
  foreach(lib platform_audio platform_backends platform_core platform_base platform_input platform_camera platform_ui platform_render
          platform_tween)
    list(APPEND whole $<TARGET_FILE:${lib}>)
  endforeach()
  target_link_options(${target} PRIVATE LINKER:--unresolved-symbols=ignore-in-object-files LINKER:--whole-archive
                      ${whole} LINKER:--no-whole-archive)
  # With the C++ libraries static too, libstdc++ and libgcc: nothing C++ is bound at start-up
  # (the window module binds to the executable's copy where it has one). Not with Debian's shared
  # Bullet, muparser and fmt, which bring the shared libstdc++ anyway, nor under the sanitizers.
  if(GUNNER_STATIC_CXX_DEPS AND NOT GUNNER_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  get_target_property(folder ${target} BINARY_DIR)
  if(NOT folder STREQUAL "${CMAKE_BINARY_DIR}/app")
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
                       $<TARGET_FILE:gunner_window> $<TARGET_FILE_DIR:${target}>)
  endif()
endfunction()
