# Audio files. To fuzz longer than the test run does (here ten minutes):
#   build-fuzz/bin/wave_reader -max_total_time=600 tests/fuzz/corpus/wave_reader
# The WAV and Ogg Vorbis readers on any file, and a WAV round trip of whatever they read.
vxl_add_fuzzer(wave_reader ${CMAKE_CURRENT_SOURCE_DIR}/wave_reader.cpp vxl_wave)
# MP3 (libmpg123), AAC, WMA, FLAC and Opus (FFmpeg): the first byte of an input picks the file's
# extension. The decoders are slow to start on each input, so the inputs stay small.
vxl_add_fuzzer(compressed_reader ${CMAKE_CURRENT_SOURCE_DIR}/compressed_reader.cpp vxl_wave
  FUZZ_ARGS -max_len=16384)
