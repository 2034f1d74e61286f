# Fonts. To fuzz longer than the test run does (here ten minutes):
#   build-fuzz/bin/glyph_atlas -max_total_time=600 -max_len=260 tests/fuzz/corpus/glyph_atlas
# The glyph cache's packing, growth and fresh starts with the real rasteriser (FreeType, typeface
# 0 from fonts-umeplus) into an atlas that checks every upload against its size.
pkg_check_modules(FUZZ_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FUZZ_FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_library(vxl_fuzz_glyphs STATIC ${PROJECT_SOURCE_DIR}/font/GlyphCache.cpp ${PROJECT_SOURCE_DIR}/font/ShelfPacker.cpp
  ${PROJECT_SOURCE_DIR}/platform/FontFaceFT.cpp)
target_include_directories(vxl_fuzz_glyphs PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/include)
target_link_libraries(vxl_fuzz_glyphs PUBLIC PkgConfig::FUZZ_FREETYPE PkgConfig::FUZZ_FONTCONFIG)
# Inputs up to 260 bytes (129 characters): just enough for an atlas at the largest size to fill up
# and start afresh; longer ones only add more glyphs to each input, which slows the run.
vxl_add_fuzzer(glyph_atlas ${CMAKE_CURRENT_SOURCE_DIR}/glyph_atlas.cpp vxl_fuzz_glyphs FUZZ_ARGS -max_len=260)
target_compile_definitions(glyph_atlas PRIVATE
  VXL_FUZZ_FONT="/usr/share/fonts/truetype/umeplus/umeplus-p-gothic.ttf")
