# brelka: the game, on the brelka_game library (game/) that tests and benchmarks share.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/game ${CMAKE_CURRENT_BINARY_DIR}/game)
add_executable(brelka ${CMAKE_CURRENT_LIST_DIR}/brelka/main.cpp)
target_link_libraries(brelka PRIVATE brelka_game CLI11::CLI11 brelka_warnings)
# The window, the renderer and real input only in windowed builds.
if(TARGET brelka_platform_sdl)
  target_link_libraries(brelka PRIVATE brelka_platform_sdl)
  target_compile_definitions(brelka PRIVATE BRELKA_HAS_WINDOW=1)
endif()
# The game reads the compiled tables from the build's assets folder.
if(TARGET brelka_tables)
  add_dependencies(brelka brelka_tables)
  add_dependencies(brelka_game brelka_tables)
endif()
