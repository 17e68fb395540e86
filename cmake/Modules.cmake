# brenn_module(NAME [DEPS dep...] [PRIVATE_DEPS dep...])
# One engine, plug-in or game module: every .cpp below the calling folder, the folder itself as the
# public include root, shared library named after the module.
function(brenn_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return() # a module whose first source has not been written yet
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC brenn_options ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# brenn_tests(NAME FOLDER [DEPS dep...])
# One test program per module: every .cpp below FOLDER, run by CTest case by case.
function(brenn_tests name folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${folder} ${CMAKE_SOURCE_DIR}/Tests/Common)
  target_link_libraries(${name} PRIVATE brenn_options ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  # Tests/Common/TestObjectSystem.h starts the object system before the first test of a test program.
  target_compile_definitions(${name} PRIVATE BRENN_TEST_PROGRAM=1)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "BRENN_ROOT=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
