# The attract mode in the real window: half a minute idle on the title, the
# demo with its label, a key back to the same title, then a game whose deal
# and ranking are those of a run without a demo; and --demo at once.
add_executable(demo_label demo_label.cpp)
target_link_libraries(demo_label PRIVATE pelundario_app)
add_test(NAME e2e_attract_demo
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/demo_e2e.sh ${e2e_game} $<TARGET_FILE:demo_label>
    $<TARGET_FILE:title_compare> $<TARGET_FILE:title_close>)
set_tests_properties(e2e_attract_demo PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 150)
