# cmake -DBUILD_DIR=... -DWORK_DIR=... -P installTest.cmake
set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/tamarind share/tamarind/AFRH share/tamarind/AFRV share/tamarind/AFBRU share/tamarind/AFBRD
             share/man/man6/tamarind.6 share/doc/tamarind/README.md)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
set(engine ${prefix}/bin/tamarind)

# Runs the installed engine in the other folder; out, err and status come back.
function(run_engine input)
  file(WRITE ${WORK_DIR}/input.txt "${input}")
  execute_process(COMMAND ${engine} ${ARGN} WORKING_DIRECTORY ${elsewhere} INPUT_FILE ${WORK_DIR}/input.txt
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  set(status "${status}" PARENT_SCOPE)
endfunction()

# expect(WHAT CONDITION...): the condition as if() reads it.
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}\nstatus: ${status}\nout: ${out}\nerr: ${err}")
  endif()
endfunction()

run_engine("perft 3\nquit\n")
string(FIND "${out}" "Nodes searched: 8902" at)
expect("perft 3 from another folder" at GREATER -1)

run_engine("" --version)
expect("--version exits 0" status EQUAL 0)
expect("--version prints the version" out MATCHES "^Tamarind [0-9]+\\.[0-9]+")

run_engine("" --help)
expect("--help exits 0" status EQUAL 0)
expect("--help shows the usage and the data folders"
       out MATCHES "usage: tamarind" AND out MATCHES "--version" AND out MATCHES "TAMARIND_DATA_DIR" AND out MATCHES "Tamarind.rc")

# The built-in data folder is right only for the prefix of the build, not this one nor
# a package's: the help describes the look-up order instead of naming it.
load_cache(${BUILD_DIR} READ_WITH_PREFIX built_ CMAKE_INSTALL_PREFIX)
string(FIND "${out}" "${built_CMAKE_INSTALL_PREFIX}/share" builtFolderAt)
expect("--help names the protocols, the console's clock and no built-in data folder"
       out MATCHES "xboard protocol" AND out MATCHES "UCI" AND out MATCHES "5 minutes per side for every 60 moves"
       AND out MATCHES "share/tamarind beside it" AND builtFolderAt EQUAL -1)
file(READ ${prefix}/share/man/man6/tamarind.6 manual)
string(FIND "${manual}" "${built_CMAKE_INSTALL_PREFIX}/share" builtFolderAt)
expect("the manual page names UCI and the console's clock, and no built-in data folder"
       manual MATCHES "UCI" AND manual MATCHES "5 minutes per side" AND builtFolderAt EQUAL -1)

run_engine("" --no-such-flag)
expect("an unknown flag exits 2" status EQUAL 2)
expect("an unknown flag gets the usage on standard error" err MATCHES "usage: tamarind" AND NOT out MATCHES ".")

file(REMOVE ${prefix}/share/tamarind/AFBRU)
run_engine("perft 1\nquit\n")
expect("a missing data file exits 255" status EQUAL 255)
expect("a missing data file is named with the folders tried"
       out MATCHES "file error\\.\nmissing attack-table file AFBRU.? looked in: .*elsewhere \\(working directory\\)")

file(REMOVE_RECURSE ${WORK_DIR})
