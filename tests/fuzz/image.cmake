# Every image decoder behind one target: the first byte picks the format, the rest is the file.
vxl_add_fuzzer(image_decoders ${CMAKE_CURRENT_SOURCE_DIR}/image_decoders.cpp vxl_image)
