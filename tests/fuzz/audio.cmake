# Audio files. To fuzz longer than the test run does (here ten minutes):
#   build-fuzz/bin/wave_reader -max_total_time=600 tests/fuzz/corpus/wave_reader
# The WAV and Ogg Vorbis readers on any file, and a WAV round trip of whatever they read.
vxl_add_fuzzer(wave_reader ${CMAKE_CURRENT_SOURCE_DIR}/wave_reader.cpp vxl_wave)
