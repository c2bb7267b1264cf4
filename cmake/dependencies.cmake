# Every third-party library, found once. Targets named here are what modules link to.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET CONFIG)

pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Debian's BulletConfig.cmake carries relative paths that do not resolve; pkg-config does.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# GLM is header-only; Debian ships a config file for it.
find_package(glm REQUIRED CONFIG)

# Recast/Detour: no pkg-config file and no CMake config on Debian 12.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(ss_recast INTERFACE)
target_include_directories(ss_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(ss_recast INTERFACE ${DetourCrowd_LIBRARY} ${DetourTileCache_LIBRARY} ${Detour_LIBRARY} ${Recast_LIBRARY})
