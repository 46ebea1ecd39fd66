# Two players at one keyboard join on the setup screen and play a round.
add_test(NAME e2e_versus_keyboard
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/versus_e2e.sh ${e2e_game} $<TARGET_FILE:title_close>)
set_tests_properties(e2e_versus_keyboard PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 90)
