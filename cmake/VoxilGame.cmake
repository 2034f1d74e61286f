# voxil_add_game(NAME source... [CONFIG file]): a game program linked with the engine, whose
# folder gets the run-time data folder "engine" beside it (the engine looks for it in the
# current directory). With CONFIG, the game's own configuration file (window size, full screen,
# splash, the asset-churn guard) becomes its engine/config.ini; such a game gets a run folder of
# its own, bin/NAME, so that its settings do not change other programs'.
# This is the in-tree form; the installed package brings the same function (VoxilConfig.cmake).
function(voxil_add_game name)
  cmake_parse_arguments(PARSE_ARGV 1 GAME "" "CONFIG" "")
  add_executable(${name} ${GAME_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE vxl_main)
  add_dependencies(${name} vxl_engine_data)
  if(GAME_CONFIG)
    get_filename_component(config ${GAME_CONFIG} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VXL_RUN_DIR}/${name})
    # Linking again when the file changes brings the new settings over.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${config})
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${VXL_RUN_DIR}/engine $<TARGET_FILE_DIR:${name}>/engine
      COMMAND ${CMAKE_COMMAND} -E copy ${config} $<TARGET_FILE_DIR:${name}>/engine/config.ini
      VERBATIM)
  endif()
endfunction()
