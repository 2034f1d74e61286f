# Files and text. To fuzz one of them longer than the test run does (here ten minutes):
#   build-fuzz/bin/text_reader -max_total_time=600 tests/fuzz/corpus/text_reader
#   build-fuzz/bin/ini_reader -max_total_time=600 tests/fuzz/corpus/ini_reader
# The text reader in every encoding, with a UTF-16 round trip of what it read: the first byte
# picks the encoding (or detection from the mark), the rest is the file.
vxl_add_fuzzer(text_reader ${CMAKE_CURRENT_SOURCE_DIR}/text_reader.cpp vxl_file)
# The INI reader and its typed lookups on any file.
vxl_add_fuzzer(ini_reader ${CMAKE_CURRENT_SOURCE_DIR}/ini_reader.cpp vxl_file)
