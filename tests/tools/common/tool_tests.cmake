# The two test programs of one tool, from <name>_tests.cpp and <name>_window_tests.cpp in the
# calling folder; included by each tool's tests.
include_guard(GLOBAL)

function(add_companion_tool_tests name)
  add_executable(${name}_tests ${name}_tests.cpp)
  # Qt's image reader stands in as an independent decoder of the BMP files the tool writes.
  target_link_libraries(${name}_tests PRIVATE ${name}_logic Qt6::Gui GTest::gtest GTest::gtest_main)
  target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE TOOL_PROGRAM="$<TARGET_FILE:${name}>")
  add_dependencies(${name}_tests ${name})
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${VEXTOR_TEST_TIMEOUT})

  # The window driven offscreen, with its dialogs replaced.
  add_executable(${name}_window_tests ${name}_window_tests.cpp)
  target_link_libraries(${name}_window_tests PRIVATE ${name}_window GTest::gtest)
  target_include_directories(${name}_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}_window_tests DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${VEXTOR_TEST_TIMEOUT})
endfunction()
