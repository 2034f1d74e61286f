# The game's two files. To fuzz longer than the test run does (here ten minutes):
#   build-fuzz/bin/game_files -max_total_time=600 tests/fuzz/corpus/game_files
# The stage reader and the ranking reader and writer on any bytes: the first byte picks which.
add_library(vxl_game_files_fuzz STATIC ${PROJECT_SOURCE_DIR}/game/StageFile.cpp ${PROJECT_SOURCE_DIR}/game/Ranking.cpp)
target_link_libraries(vxl_game_files_fuzz PUBLIC vxl_file)
vxl_add_fuzzer(game_files ${CMAKE_CURRENT_SOURCE_DIR}/game_files.cpp vxl_game_files_fuzz)
