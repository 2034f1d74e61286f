# Files and text (the long-run command is in README.md, "Fuzzing").
# The text reader in every encoding, with a UTF-16 round trip of what it read: the first byte
# picks the encoding (or detection from the mark), the rest is the file.
vxl_add_fuzzer(text_reader ${CMAKE_CURRENT_SOURCE_DIR}/text_reader.cpp vxl_file)
# The INI reader and its typed lookups on any file.
vxl_add_fuzzer(ini_reader ${CMAKE_CURRENT_SOURCE_DIR}/ini_reader.cpp vxl_file)
