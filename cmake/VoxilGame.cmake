# voxil_add_game(NAME source...): a game program linked with the engine, whose folder gets the
# run-time data folder "engine" beside it (the engine looks for it in the current directory).
# This is the in-tree form; the installed package brings the same function (VoxilConfig.cmake).
function(voxil_add_game name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE vxl_main)
  add_dependencies(${name} vxl_engine_data)
endfunction()
