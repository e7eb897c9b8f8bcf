# Installs the build into a scratch prefix and checks the result: every file a desktop expects in
# its freedesktop.org place, the programs' data where they look for it beside themselves, and no
# program naming the source or build tree. Run by ctest with -DBUILD, -DPREFIX, -DSOURCE, -DAPP_ID
# and -DICON_SIZES.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
    OUTPUT_QUIET RESULT_VARIABLE installed)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

set(expected
    bin/lumeno
    bin/lumeno-batch
    share/lumeno/testImage_P.jpg
    share/lumeno/art/ToolsMenuAssets.svg
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/doc/lumeno/copyright)
foreach(size ${ICON_SIZES})
    list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(missing)
foreach(path ${expected})
    if(NOT EXISTS ${PREFIX}/${path} OR IS_DIRECTORY ${PREFIX}/${path})
        list(APPEND missing ${path})
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "missing from the installation: ${missing}")
endif()

foreach(program lumeno lumeno-batch)
    if(TREE_NAMES_ALLOWED)
        break()
    endif()
    foreach(tree ${SOURCE} ${BUILD})
        file(STRINGS ${PREFIX}/bin/${program} mentions LIMIT_COUNT 1 REGEX "${tree}")
        if(mentions)
            message(FATAL_ERROR "bin/${program} names ${tree}: ${mentions}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
