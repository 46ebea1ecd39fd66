# The real game under Xvfb on its title screen, compared with the headless
# back buffer; once at 24 bits per pixel (direct copy) and once at 16 (the
# window surface needs converting).
find_package(X11 REQUIRED)

add_executable(title_pictures title_pictures.cpp)
target_link_libraries(title_pictures PRIVATE pelundario_gfx)
add_executable(title_close title_close.cpp)
target_link_libraries(title_close PRIVATE X11::X11)
add_executable(title_compare title_compare.cpp)
target_link_libraries(title_compare PRIVATE X11::X11)
# Not part of the test: scripts/measure.sh times the window with it.
add_executable(title_map_timer title_map_timer.cpp)
target_link_libraries(title_map_timer PRIVATE X11::X11)
foreach(depth 24 16)
  add_test(NAME e2e_title_depth${depth}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/title_e2e.sh ${e2e_game}
      $<TARGET_FILE:title_pictures> $<TARGET_FILE:title_close> $<TARGET_FILE:title_compare>
      ${depth})
  set_tests_properties(e2e_title_depth${depth} PROPERTIES
    LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 60)
endforeach()

# Without any display SDL would fall back to an invisible window; the game
# must instead say so and end with 0.
add_test(NAME e2e_title_no_display
  COMMAND sh -c "[ -x \"$0\" ] || exit 77; cd \"$1\" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 10 \"$0\" 2>&1; echo \"exit $?\""
    ${e2e_game} ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(e2e_title_no_display PROPERTIES LABELS e2e SKIP_RETURN_CODE 77
  PASS_REGULAR_EXPRESSION "no display to open the window on.*exit 0\n")
