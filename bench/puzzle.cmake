# The puzzle's per-frame logic: one play frame without pictures, and the
# line search and gravity pass on a crowded field.
add_executable(puzzle_bench ${CMAKE_CURRENT_LIST_DIR}/puzzle_bench.cpp)
target_link_libraries(puzzle_bench PRIVATE pelundario_game benchmark::benchmark benchmark::benchmark_main)
