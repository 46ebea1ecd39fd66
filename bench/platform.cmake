add_executable(platform_bench ${CMAKE_CURRENT_SOURCE_DIR}/platform_bench.cpp)
target_link_libraries(platform_bench PRIVATE pelundario_platform benchmark::benchmark)
# The whole present into an SDL window surface, so not in a build without SDL.
if(TARGET pelundario_platform_sdl)
  add_executable(present_bench ${CMAKE_CURRENT_SOURCE_DIR}/present_bench.cpp)
  target_link_libraries(present_bench PRIVATE pelundario_platform_sdl PkgConfig::SDL2
    benchmark::benchmark)
endif()
