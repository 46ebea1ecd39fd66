# The computer player's cost: one whole placement decision at each level.
add_executable(ai_bench ${CMAKE_CURRENT_LIST_DIR}/ai_bench.cpp)
target_link_libraries(ai_bench PRIVATE pelundario_ai benchmark::benchmark benchmark::benchmark_main)
