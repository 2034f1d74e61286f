# Every image decoder behind one target: the first byte picks the format, the rest is the file.
vxl_add_fuzzer(image_decoders ${CMAKE_CURRENT_SOURCE_DIR}/image_decoders.cpp vxl_image)
# The JPEG reader on two files in a row: nothing of the first may change how the second decodes.
vxl_add_fuzzer(jpeg_sequence ${CMAKE_CURRENT_SOURCE_DIR}/jpeg_sequence.cpp vxl_image)
