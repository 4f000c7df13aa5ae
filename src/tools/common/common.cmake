# Shared by the two companion tools; included by whichever tool is configured first.
if(NOT TARGET vextor_tools_common)
  add_library(vextor_tools_common STATIC
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mono_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_io.cpp)
  target_include_directories(vextor_tools_common PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
