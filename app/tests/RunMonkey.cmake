# Runs the monkey command of PROGRAM in a fresh WORK folder with ARGS ('|' between arguments).
#   MODE=session  the session must keep every promise (exit status 0)
#   MODE=day      the same with a seed that changes every day (printed, so a failure can be repeated)
#   MODE=fault    with the five-parts fault drill the session must fail on the multi-select check; its
#                 replay script must fail at the same step, and pass once the fault is gone
# The sessions export and share: HOME and the XDG folders point into WORK, so that the gallery and
# everything else the app finds by the user's folders stays in the test's own.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
string(REPLACE "|" ";" ARGS "${ARGS}")

function(run_monkey data out_status out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/.local/share
                            XDG_CONFIG_HOME=${WORK}/home/.config XDG_CACHE_HOME=${WORK}/home/.cache
                            ${PROGRAM} monkey ${ARGN} --data-dir ${WORK}/${data}
                    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX MATCHALL "[^\n]*(Monkey|error)[^\n]*" summary "${out}")
    string(REPLACE ";" "\n" summary "${summary}")
    message(STATUS "monkey ${ARGN} exited with ${status}:\n${summary}")
    set(${out_status} "${status}" PARENT_SCOPE)
    set(${out_text} "${out}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "day")
    string(TIMESTAMP seed "%Y%m%d" UTC)
    message(STATUS "The day's monkey seed is ${seed}; repeat with: avatar-maker monkey --seed ${seed} ${ARGS}")
    list(APPEND ARGS --seed ${seed})
endif()

if(MODE STREQUAL "fault")
    # Seeds whose sessions reached a multi-select layer's fifth part early; more than one, so that a
    # change of the screens that sends one seed elsewhere does not lose the drill.
    set(SEEDS 10 26 11 15 16 17 22)
    # The first of SEEDS whose session reaches a fifth part; a session ends at its first failure.
    foreach(seed IN LISTS SEEDS)
        file(REMOVE_RECURSE ${WORK}/data)
        run_monkey(data status out ${ARGS} --seed ${seed} --fault five-parts)
        if(status EQUAL 1 AND out MATCHES "step ([0-9]+): the multi-select layer [a-z_]+ holds 5 parts")
            set(step ${CMAKE_MATCH_1})
            set(caught ${seed})
            break()
        endif()
    endforeach()
    if(NOT step)
        message(FATAL_ERROR "the fault drill was not caught with any of the seeds ${SEEDS}")
    endif()
    list(APPEND ARGS --seed ${caught})
    if(NOT EXISTS ${WORK}/data/monkey-replay.script)
        message(FATAL_ERROR "no replay script was written")
    endif()
    run_monkey(replay status out ${ARGS} --fault five-parts --replay ${WORK}/data/monkey-replay.script)
    if(NOT status EQUAL 1 OR NOT out MATCHES "step ${step}: the multi-select layer [a-z_]+ holds 5 parts")
        message(FATAL_ERROR "the replay did not fail at step ${step} on the multi-select check")
    endif()
    run_monkey(replay-sound status out ${ARGS} --replay ${WORK}/data/monkey-replay.script)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "without the fault the replay should keep every promise (exit status ${status})")
    endif()
    return()
endif()

run_monkey(data status out ${ARGS})
if(NOT status EQUAL 0 OR NOT out MATCHES "every check passed")
    message(FATAL_ERROR "the monkey session failed (exit status ${status}); its replay script is above")
endif()
