# The installed game: `cmake --install` into a scratch prefix, played as a
# normal user from an unrelated folder; the Debian package built from a fresh
# /usr tree, installed with dpkg, played and removed; and a game with no data.
set(install_replay ${PROJECT_SOURCE_DIR}/tests/replays/endless.replay)

add_test(NAME e2e_install_prefix
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install_e2e.sh ${CMAKE_COMMAND} ${CMAKE_BINARY_DIR}
    ${e2e_game} $<TARGET_FILE:title_compare> $<TARGET_FILE:title_close> ${install_replay})
set_tests_properties(e2e_install_prefix PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 120)

add_test(NAME e2e_install_deb
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/deb_e2e.sh ${CMAKE_COMMAND} ${PROJECT_SOURCE_DIR}
    ${e2e_game} ${install_replay})
set_tests_properties(e2e_install_deb PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 900)

# No data anywhere: one line on stderr, a message box, exit 1.
add_test(NAME e2e_no_data
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/no_data_e2e.sh ${e2e_game} $<TARGET_FILE:title_close>
    ${PELUNDARIO_DATA_DIR})
set_tests_properties(e2e_no_data PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)
