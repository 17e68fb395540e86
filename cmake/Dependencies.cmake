# Every library the project uses, found now so that a missing Debian package fails at configure time
# with its name (scripts/install-deps installs them all).
find_package(PkgConfig REQUIRED)

macro(brenn_require found package what)
  if(NOT ${found})
    message(FATAL_ERROR "${what} not found: install the Debian package ${package} (scripts/install-deps)")
  endif()
endmacro()

find_package(Threads REQUIRED)

find_package(Bullet QUIET)
brenn_require(BULLET_FOUND libbullet-dev "Bullet")
add_library(brenn_bullet INTERFACE)
target_include_directories(brenn_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(brenn_bullet INTERFACE ${BULLET_LIBRARIES})

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
brenn_require(RECAST_INCLUDE_DIR librecast-dev "Recast/Detour headers")
add_library(brenn_recast INTERFACE)
target_include_directories(brenn_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
foreach(lib Recast Detour DetourCrowd DetourTileCache DebugUtils)
  find_library(RECAST_${lib}_LIBRARY ${lib})
  brenn_require(RECAST_${lib}_LIBRARY librecast-dev "Recast/Detour library ${lib}")
  target_link_libraries(brenn_recast INTERFACE ${RECAST_${lib}_LIBRARY})
endforeach()

find_package(SDL2 CONFIG QUIET)
brenn_require(SDL2_FOUND libsdl2-dev "SDL2")
find_package(SDL2_mixer CONFIG QUIET)
brenn_require(SDL2_mixer_FOUND libsdl2-mixer-dev "SDL2_mixer")

pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
brenn_require(EPOXY_FOUND libepoxy-dev "libepoxy")

pkg_check_modules(STB QUIET stb)
brenn_require(STB_FOUND libstb-dev "stb")
add_library(brenn_stb INTERFACE)
target_include_directories(brenn_stb SYSTEM INTERFACE ${STB_INCLUDE_DIRS})

find_package(nlohmann_json 3 CONFIG QUIET)
brenn_require(nlohmann_json_FOUND nlohmann-json3-dev "nlohmann-json")

find_package(GTest CONFIG QUIET)
brenn_require(GTest_FOUND libgtest-dev "GoogleTest")
find_package(benchmark CONFIG QUIET)
brenn_require(benchmark_FOUND libbenchmark-dev "Google Benchmark")
find_package(Qhull CONFIG QUIET)
brenn_require(Qhull_FOUND libqhull-dev "qhull")

# Warnings and build-type options shared by every target of the project's own code.
add_library(brenn_options INTERFACE)
target_compile_options(brenn_options INTERFACE -Wall -Wextra)
target_compile_definitions(brenn_options INTERFACE $<$<CONFIG:Debug>:DO_CHECK=1 BRENN_DEBUG=1>)
