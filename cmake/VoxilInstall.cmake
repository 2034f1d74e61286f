# What `cmake --install` and `cpack -G DEB` give game makers: the public headers, one static
# library holding every subsystem (and the program entry that calls the game's Main), a CMake
# package with the target Voxil::Voxil, and the run-time data folder.
include(GNUInstallDirs)

# The libraries the engine links, as pkg-config modules (the package finds them again), and the
# Debian packages that bring them with their headers.
set(VXL_PKGCONFIG_MODULES
    "sdl2 epoxy FAudio freetype2 fontconfig vorbisfile vorbisenc vorbis ogg libpng libjpeg libturbojpeg libopenjp2 libwebp libtiff-4 libavformat libavcodec libswresample libavutil fftw3f fluidsynth gtk+-3.0 libcurl")
set(VXL_DEBIAN_DEPENDS g++ cmake pkg-config libsdl2-dev libepoxy-dev libgl1-mesa-dri libx11-dev libxcb1-dev
    libpng-dev zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libopenjp2-7-dev libwebp-dev libgif-dev libtiff-dev
    libopencv-imgproc-dev libboost-dev libfaudio-dev libsoundtouch-dev libfreetype-dev
    libfontconfig-dev libogg-dev libvorbis-dev libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    libfftw3-dev libfluidsynth-dev libmpg123-0 timgm6mb-soundfont libgtk-3-dev libcurl4-openssl-dev
    ca-certificates xdg-utils)

# Every subsystem's library (the vxl_* static libraries outside tests and benchmarks).
function(vxl_collect_libraries dir out)
  set(found "")
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" AND t MATCHES "^vxl_")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    if(NOT sub MATCHES "/(tests|bench|examples)$")
      vxl_collect_libraries(${sub} more)
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
vxl_collect_libraries(${PROJECT_SOURCE_DIR} VXL_ENGINE_LIBRARIES)

# The subsystems link each other in a cycle (the engine object makes every component, and the
# components call back into it); one archive lets any link order resolve them.
add_library(voxil STATIC)
foreach(lib ${VXL_ENGINE_LIBRARIES})
  target_sources(voxil PRIVATE $<TARGET_OBJECTS:${lib}>)
endforeach()
set_target_properties(voxil PROPERTIES LINKER_LANGUAGE CXX
                      ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

set(VXL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Voxil)
set(VXL_DATA_DIR ${CMAKE_INSTALL_DATADIR}/voxil)

install(TARGETS voxil ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT voxil)
install(DIRECTORY include/vxl DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT voxil)
# The run folder's data as the build left it, without what a run writes there.
install(DIRECTORY ${VXL_RUN_DIR}/engine DESTINATION ${VXL_DATA_DIR} COMPONENT voxil
        PATTERN config.ini EXCLUDE PATTERN "*_log.html" EXCLUDE)

include(CMakePackageConfigHelpers)
configure_package_config_file(cmake/VoxilConfig.cmake.in ${CMAKE_BINARY_DIR}/VoxilConfig.cmake
  INSTALL_DESTINATION ${VXL_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_INCLUDEDIR CMAKE_INSTALL_LIBDIR VXL_DATA_DIR)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/VoxilConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/VoxilConfig.cmake ${CMAKE_BINARY_DIR}/VoxilConfigVersion.cmake
        DESTINATION ${VXL_CMAKE_DIR} COMPONENT voxil)

# The Debian package: what a game needs to build and run on a fresh Debian 12.
set(CPACK_PACKAGE_NAME voxil)
set(CPACK_PACKAGE_VENDOR "Voxil")
set(CPACK_PACKAGE_CONTACT "Voxil developers <voxil@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Voxil Engine May 2014 v2: a 2D game and media engine for C++")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
# Static library users link the engine's dependencies themselves: their development packages.
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${VXL_DEBIAN_DEPENDS})
set(CPACK_COMPONENTS_ALL voxil)
include(CPack)
