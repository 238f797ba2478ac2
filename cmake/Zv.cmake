# Shared helpers for the per-folder CMake files.

# zv_add_folders(): adds every folder of ZV_CORE_DIRS, then (unless only the
# core is built) of ZV_QT_DIRS, below the calling folder, where one exists.
macro(zv_add_folders)
  set(_zv_dirs ${ZV_CORE_DIRS})
  if(NOT ZV_CORE_ONLY)
    list(APPEND _zv_dirs ${ZV_QT_DIRS})
  endif()
  foreach(_zv_dir IN LISTS _zv_dirs)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_zv_dir}/CMakeLists.txt)
      add_subdirectory(${_zv_dir})
    endif()
  endforeach()
endmacro()

# zv_core_library(name [LIBS ...]): a static library of every .cpp in the
# calling folder (not its sub-folders), plain C++.
function(zv_core_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    # A folder without sources yet: an interface library keeps its users linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# zv_qt_library(name [LIBS ...]): the same for a Qt folder (moc on).
function(zv_qt_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE Qt6::Widgets ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Widgets ${ARG_LIBS})
endfunction()

# zv_test(name LIBS ... [QT] [PRINT_SCHEDULER]): one test executable from
# every .cpp in the calling folder. Core tests use gtest_main; QT tests bring
# their own main (see tests/qt_test_main.cpp) and run on the offscreen
# platform. With PRINT_SCHEDULER the suites whose names start with
# "SystemPrinter" run as one CTest test, in one process, so that each suite
# starts one private print scheduler for all its tests
# (tests/platform/qt/PrintScheduler.h).
function(zv_test name)
  cmake_parse_arguments(ARG "QT;PRINT_SCHEDULER" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  if(ARG_QT)
    list(APPEND srcs ${PROJECT_SOURCE_DIR}/tests/qt_test_main.cpp)
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE ZV_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
                                             ZV_PRINT_SCHEDULER="${PROJECT_SOURCE_DIR}/tests/print-scheduler.sh")
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
  endif()
  # Every test has a time limit, so that one that hangs (a prompt nobody
  # answers, a signal that never comes) fails alone and the run goes on.
  # Each property value is a single word: the discovery script hands a list
  # value on as separate words, which would pair the wrong names and values.
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8"
                 TIMEOUT ${ZV_TEST_TIMEOUT})
  set(filter)
  if(ARG_PRINT_SCHEDULER)
    set(filter TEST_FILTER "-SystemPrinter*")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    ${filter}
    PROPERTIES ${properties}
    DISCOVERY_TIMEOUT 60)
  if(ARG_PRINT_SCHEDULER)
    add_test(NAME ${name}.SystemPrinter COMMAND ${name} --gtest_filter=SystemPrinter*)
    set_tests_properties(${name}.SystemPrinter PROPERTIES ${properties})
  endif()
endfunction()
