# `cmake --build build --target docs`: the HTML API reference of include/vxl/ in build/docs/html
# (open index.html). Doxygen warns about every public name without a comment; the headers have none
# left, and tests/docs fails when one appears.
find_package(Doxygen QUIET)
if(DOXYGEN_FOUND)
  set(DOXYGEN_PROJECT_NAME "Voxil Engine")
  set(DOXYGEN_PROJECT_BRIEF "May 2014 v2: the API a game includes (namespace vxl)")
  set(DOXYGEN_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/docs)
  set(DOXYGEN_GENERATE_LATEX NO)
  set(DOXYGEN_EXTRACT_ALL NO)
  set(DOXYGEN_WARN_IF_UNDOCUMENTED YES)
  set(DOXYGEN_WARN_NO_PARAMDOC NO)
  set(DOXYGEN_WARN_LOGFILE ${CMAKE_BINARY_DIR}/docs/warnings.txt)
  set(DOXYGEN_INPUT_ENCODING UTF-8)
  set(DOXYGEN_FULL_PATH_NAMES YES)
  set(DOXYGEN_STRIP_FROM_PATH ${PROJECT_SOURCE_DIR}/include)
  # The headers' /// and ///< comments are the reference; a comment before a member group
  # (///@{ ... ///@}) serves every member of it.
  set(DOXYGEN_JAVADOC_AUTOBRIEF YES)
  set(DOXYGEN_DISTRIBUTE_GROUP_DOC YES)
  set(DOXYGEN_QT_AUTOBRIEF YES)
  set(DOXYGEN_EXCLUDE_SYMBOLS "detail" "vxl::detail")
  set(DOXYGEN_USE_MDFILE_AS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/cheatsheet.md)
  doxygen_add_docs(docs ${PROJECT_SOURCE_DIR}/include/vxl ${PROJECT_SOURCE_DIR}/docs/cheatsheet.md
    COMMENT "API reference into ${CMAKE_BINARY_DIR}/docs/html")
  # The settings doxygen_add_docs wrote, for the test that the reference has no warning.
  set(VXL_DOXYFILE ${CMAKE_BINARY_DIR}/Doxyfile.docs)
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "docs: Doxygen is missing; bash tools/setup.sh installs it"
    COMMAND ${CMAKE_COMMAND} -E false)
endif()
