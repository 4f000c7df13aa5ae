# The version people read comes from project(VERSION): MAJOR.MINOR and the patch number as a
# release letter (2.11.1 reads 2.11a, 2.12.0 reads 2.12), the way the program has always
# numbered its releases. Debian orders 2.11 < 2.11a < 2.12 the same way, so the package
# carries the same text.
if(PROJECT_VERSION_PATCH GREATER 26)
  message(FATAL_ERROR "The patch number stands for a release letter: 0 (none) to 26 (z)")
endif()
set(VEXTOR_RELEASE_LETTER "")
if(PROJECT_VERSION_PATCH GREATER 0)
  math(EXPR letter_code "96 + ${PROJECT_VERSION_PATCH}")
  string(ASCII ${letter_code} VEXTOR_RELEASE_LETTER)
endif()
set(VEXTOR_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${VEXTOR_RELEASE_LETTER}")

configure_file("${CMAKE_CURRENT_LIST_DIR}/version_number.h.in"
               "${CMAKE_BINARY_DIR}/generated/base/version_number.h" @ONLY)
# Every program links this for its --version; the core for its About and file headers.
add_library(vextor_version INTERFACE)
target_include_directories(vextor_version INTERFACE "${CMAKE_BINARY_DIR}/generated" "${CMAKE_SOURCE_DIR}/src/core")
