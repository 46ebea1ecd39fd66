# The online match's rollback: going back a whole window of the real versus
# match and running it forward again, as one late input costs at worst.
add_executable(net_bench ${CMAKE_CURRENT_LIST_DIR}/net_bench.cpp)
target_link_libraries(net_bench PRIVATE pelundario_net benchmark::benchmark benchmark::benchmark_main)
