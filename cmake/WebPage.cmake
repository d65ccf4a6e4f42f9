# The browser build's program (included from app/ when AM_WEB): the app as a WebAssembly module with
# its JavaScript, and the files it reads packed beside it: the resources the native content pipeline
# made (AM_WEB_RESOURCES), the bundled fonts (AM_WEB_FONTS), ICU's data (AM_WEB_ICU_DATA) and the UI
# scripts of the tests. The page itself (web/) is copied beside them, and the part pictures that are
# not packed (AM_WEB_REMOTE_RESOURCES, listed in AM_WEB_REMOTE_LISTING) under resources/, fetched
# when first shown.
set(AM_WEB_RESOURCES "" CACHE PATH "The resources the native content pipeline made")
set(AM_WEB_FONTS "" CACHE PATH "The font faces the page bundles")
set(AM_WEB_ICU_DATA "" CACHE PATH "The folder of ICU's trimmed data package")
set(AM_WEB_REMOTE_RESOURCES "" CACHE PATH "The part pictures served beside the page, not packed")
set(AM_WEB_REMOTE_LISTING "" CACHE FILEPATH "The listing of those pictures with their sizes")
set(AM_WEB_OUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page is put together")

target_compile_definitions(am_app PRIVATE AM_DEFAULT_RESOURCES="/resources"
                                           AM_REMOTE_RESOURCE_LISTING="/remote-resources.txt")

add_executable(avatar-maker main.cpp)
target_compile_options(avatar-maker PRIVATE ${AM_WARNINGS})
target_link_libraries(avatar-maker PRIVATE am_app)
set_target_properties(avatar-maker PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${AM_WEB_OUT}")
target_link_options(avatar-maker PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sMAXIMUM_MEMORY=2GB -sSTACK_SIZE=4MB
    -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=FS,IDBFS,ENV,callMain,addRunDependency,removeRunDependency"
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$UTF8ToString,$stringToNewUTF8"
    "SHELL:--preload-file ${AM_WEB_RESOURCES}@/resources"
    "SHELL:--preload-file ${AM_WEB_FONTS}@/fonts"
    "SHELL:--preload-file ${AM_WEB_ICU_DATA}@/icu"
    "SHELL:--preload-file ${AM_WEB_REMOTE_LISTING}@/remote-resources.txt"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/app/tests@/tests")
file(GLOB_RECURSE AM_WEB_PACKED CONFIGURE_DEPENDS "${AM_WEB_RESOURCES}/*" "${AM_WEB_FONTS}/*"
     "${AM_WEB_ICU_DATA}/*" "${PROJECT_SOURCE_DIR}/app/tests/*" "${AM_WEB_REMOTE_LISTING}")
set_property(TARGET avatar-maker APPEND PROPERTY LINK_DEPENDS ${AM_WEB_PACKED})

add_custom_target(avatar-maker-web ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${PROJECT_SOURCE_DIR}/web" "${AM_WEB_OUT}"
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${AM_WEB_REMOTE_RESOURCES}" "${AM_WEB_OUT}/resources"
    DEPENDS avatar-maker
    COMMENT "Putting the page together in ${AM_WEB_OUT}")
