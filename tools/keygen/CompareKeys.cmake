# Runs keygen into a scratch file and compares it with the committed localisation/Keys.h.
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(REMOVE_RECURSE ${output_dir})
file(MAKE_DIRECTORY ${output_dir})
execute_process(COMMAND ${KEYGEN} --content ${SOURCE_DIR}/content --out ${OUTPUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "keygen failed (${status}):\n${out}${err}")
endif()
if(NOT err MATCHES "generate Keys finish")
    message(FATAL_ERROR "keygen did not log its end:\n${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${SOURCE_DIR}/localisation/Keys.h
                RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "localisation/Keys.h is not what keygen writes from content/Localization/strings-ru.xml; "
                        "run: keygen (from the source root)")
endif()
