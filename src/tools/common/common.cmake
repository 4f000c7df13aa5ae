# Shared by the two companion tools; included by whichever tool is configured first.
if(NOT TARGET vextor_tools_common)
  # Qt-free: what the tools' logic and headless modes share.
  add_library(vextor_tools_common STATIC
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mono_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tool_io.cpp
    ${CMAKE_SOURCE_DIR}/src/core/base/atomic_file.cpp
    ${CMAKE_SOURCE_DIR}/src/core/base/input_file.cpp)
  target_include_directories(vextor_tools_common PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
  # The tools save through the same atomic writer as the main program, without the rest of the core.
  target_include_directories(vextor_tools_common PRIVATE ${CMAKE_SOURCE_DIR}/src/core)

  add_library(vextor_tools_window STATIC ${CMAKE_CURRENT_LIST_DIR}/tool_window.cpp)
  target_link_libraries(vextor_tools_window PUBLIC vextor_tools_common Qt6::Widgets)

  # One tool from <name>_logic.cpp, <name>_cli.cpp, <name>_window.cpp and main.cpp in the
  # calling folder: the Qt-free logic the tests and the headless mode need, the window apart
  # from main() so the window tests drive the same widgets, and the program.
  function(add_companion_tool name)
    add_library(${name}_logic STATIC ${name}_logic.cpp ${name}_cli.cpp)
    target_link_libraries(${name}_logic PUBLIC vextor_tools_common)
    target_include_directories(${name}_logic PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)

    add_library(${name}_window STATIC ${name}_window.cpp)
    target_link_libraries(${name}_window PUBLIC ${name}_logic vextor_tools_window)

    add_executable(${name} main.cpp)
    target_link_libraries(${name} PRIVATE ${name}_window vextor_version)
  endfunction()
endif()
