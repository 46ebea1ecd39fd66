add_executable(gfx_bench ${CMAKE_CURRENT_SOURCE_DIR}/gfx_bench.cpp
  ${PROJECT_SOURCE_DIR}/src/app/frame_clock.cpp)
target_link_libraries(gfx_bench PRIVATE pelundario_gfx benchmark::benchmark)
