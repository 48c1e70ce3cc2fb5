# cmake -DFUZZER=program -DSEEDS=dir -DWORK=dir -DRUNS=n -P SmokeRun.cmake
# A short, repeatable run of one fuzz target: its seeds, then RUNS inputs from a fixed random
# seed. What the run adds to the corpus goes to a fresh work folder in the build tree, never
# into the seeds; a crash input is left there too.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus")
execute_process(
  COMMAND "${FUZZER}" -runs=${RUNS} -seed=1 -timeout=10 -print_final_stats=1 "-artifact_prefix=${WORK}/"
          "${WORK}/corpus" "${SEEDS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB found "${WORK}/crash-*" "${WORK}/leak-*" "${WORK}/timeout-*" "${WORK}/oom-*")
  message(FATAL_ERROR "${FUZZER} failed (${result}): ${found}")
endif()
