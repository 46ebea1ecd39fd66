add_executable(platform_bench ${CMAKE_CURRENT_SOURCE_DIR}/platform_bench.cpp)
target_link_libraries(platform_bench PRIVATE pelundario_platform PkgConfig::SDL2 benchmark::benchmark)
