# Labels of the unit tests, read by ctest after the test programs' discovered tests. A unit test that runs
# a whole simulation says so in its own file: the line "// label: simulation" right above its TEST line.
# Those are labelled "unit" and "simulation"; every other unit test "unit" and "fast", with a short timeout,
# so that `ctest -L fast` is the quick loop and a test that grows slow fails it until it is marked.
# The slowest fast test took 2.6 s on the check build, the suite running four at a time on a machine
# loaded three times over, where a simulation takes from one to a hundred seconds; that machine also
# stalled quick tests for ten seconds at times, so the limit leaves room above that.
set(_fast_timeout 20)
# scripts/coverage runs the tests built with coverage counts, several times slower: it sets a longer limit
# (a test stopped at its limit writes no counts).
if(DEFINED ENV{ZEFRIN_FAST_TIMEOUT})
  set(_fast_timeout $ENV{ZEFRIN_FAST_TIMEOUT})
endif()

# The marked tests of every test source, as suite.name.
set(_simulation_tests)
file(GLOB_RECURSE _unit_sources "${CMAKE_CURRENT_LIST_DIR}/unit/*.cpp")
foreach(_src ${_unit_sources})
  file(READ "${_src}" _text)
  string(REGEX MATCHALL "// label: simulation\nTEST(_F|_P)?\\([ \n]*[A-Za-z0-9_]+,[ \n]*[A-Za-z0-9_]+" _marks
         "${_text}")
  foreach(_m ${_marks})
    string(REGEX REPLACE ".*\\([ \n]*([A-Za-z0-9_]+),[ \n]*([A-Za-z0-9_]+)$" "\\1.\\2" _t "${_m}")
    list(APPEND _simulation_tests "${_t}")
  endforeach()
endforeach()

get_cmake_property(_variables VARIABLES)
foreach(_v ${_variables})
  if(_v MATCHES "^test_.*_TESTS$")
    foreach(_t ${${_v}})
      # A parameterised test is discovered as prefix/suite.name/parameter, the parameter's name or index
      # (with its value after it).
      string(REGEX REPLACE "^[A-Za-z0-9_]+/|/.*$" "" _base "${_t}")
      list(FIND _simulation_tests "${_base}" _at)
      if(_at GREATER -1)
        set_tests_properties("${_t}" PROPERTIES LABELS "unit;simulation")
      else()
        set_tests_properties("${_t}" PROPERTIES LABELS "unit;fast" TIMEOUT ${_fast_timeout})
      endif()
    endforeach()
  endif()
endforeach()
