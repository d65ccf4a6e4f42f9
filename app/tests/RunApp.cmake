# Runs PROGRAM with ARGS ('|' between arguments) in a fresh WORK folder, which also holds its data
# directory and its home (so that nothing the app finds by the user's folders, such as the gallery,
# reaches the developer's own), and checks that it exits with EXPECT_STATUS, that its output holds
# EXPECT_OUTPUT, that it wrote EXPECT_FILE as a PNG and, with EXPECT_GALLERY, that the gallery folder
# under that home received a picture.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
# Unless the test is about the first launch, the run starts as after it: consent and the age
# question answered, so that no first-launch panel covers the screen.
if(NOT FIRST_LAUNCH)
    file(WRITE ${WORK}/data/preferences.json "{ \"NPA\": 0, \"Under16\": 1 }\n")
endif()
string(REPLACE "|" ";" ARGS "${ARGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env HOME=${WORK}/home XDG_DATA_HOME=${WORK}/home/.local/share
                        XDG_CONFIG_HOME=${WORK}/home/.config XDG_CACHE_HOME=${WORK}/home/.cache
                        ${PROGRAM} ${ARGS} --data-dir ${WORK}/data
                WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
message(STATUS "${PROGRAM} ${ARGS} exited with ${status}:\n${out}")
if(NOT "${status}" STREQUAL "${EXPECT_STATUS}")
    message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}")
endif()
string(FIND "${out}" "${EXPECT_OUTPUT}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the output does not contain: ${EXPECT_OUTPUT}")
endif()
if(EXPECT_FILE)
    if(NOT EXISTS ${WORK}/${EXPECT_FILE})
        message(FATAL_ERROR "${EXPECT_FILE} was not written")
    endif()
    file(READ ${WORK}/${EXPECT_FILE} signature LIMIT 8 HEX)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        message(FATAL_ERROR "${EXPECT_FILE} is not a PNG file (starts with ${signature})")
    endif()
endif()
if(EXPECT_GALLERY)
    file(GLOB exported "${WORK}/home/Pictures/Avatar Maker/*.png")
    if(NOT exported)
        message(FATAL_ERROR "no picture in the test's own gallery folder ${WORK}/home/Pictures/Avatar Maker")
    endif()
endif()
if(EXPECT_STATUS EQUAL 0 AND NOT EXISTS ${WORK}/data/avatar-maker.log)
    message(FATAL_ERROR "no log file in the data directory")
endif()
