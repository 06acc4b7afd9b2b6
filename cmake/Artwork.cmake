# The window's artwork and the interface's typefaces.
#
# Fonts: Overpass (Regular and SemiBold, SIL Open Font Licence) comes from the npm registry package
# @expo-google-fonts/overpass, fetched with `npm pack` into the build tree at configure time; Roboto
# Condensed Light (Apache 2.0) is Debian's fonts-roboto-unhinted. Neither is committed.
#
# Images: every PNG is rendered at build time by librsvg's rsvg-convert from the hand-written SVGs in
# resources/artwork/, at exactly twice its on-screen size. rsvg-convert sees only the interface's own
# fonts (through a fontconfig configuration generated here), so text in the artwork is set in them.
#
# Results: VALMORA_ARCHIVE_IMAGES (the PNGs packed into Assets.twa by cmake/Assets.cmake),
# VALMORA_FONT_OVERPASS_REGULAR, VALMORA_FONT_ROBOTO_CONDENSED_LIGHT, and the binary-data library
# valmora_presetmanager_resources (the preset manager's images and both Overpass faces).

set(VALMORA_OVERPASS_PACKAGE "@expo-google-fonts/overpass")
set(VALMORA_OVERPASS_VERSION "0.4.2")
set(VALMORA_ROBOTO_FOLDER "/usr/share/fonts/truetype/roboto/unhinted")

set(artwork_source_dir "${PROJECT_SOURCE_DIR}/resources/artwork")
set(artwork_build_dir "${CMAKE_BINARY_DIR}/artwork")
set(font_build_dir "${CMAKE_BINARY_DIR}/fonts")
set(overpass_dir "${font_build_dir}/overpass-${VALMORA_OVERPASS_VERSION}")

# --- Overpass from the npm registry --------------------------------------------------------------

set(overpass_regular "${overpass_dir}/package/400Regular/Overpass_400Regular.ttf")
set(overpass_semibold "${overpass_dir}/package/600SemiBold/Overpass_600SemiBold.ttf")
set(overpass_licence "${overpass_dir}/package/LICENSE_FONT")

if(NOT EXISTS "${overpass_regular}" OR NOT EXISTS "${overpass_semibold}" OR NOT EXISTS "${overpass_licence}")
    find_program(VALMORA_NPM npm)
    if(NOT VALMORA_NPM)
        message(FATAL_ERROR "The Overpass typeface is fetched with npm, and there is no npm on the path. "
                            "Run scripts/setup.sh (it installs Debian's npm) and configure again.")
    endif()

    # npm keeps its cache inside the build tree, so the fetch needs no home folder.
    set(tarball "${font_build_dir}/expo-google-fonts-overpass-${VALMORA_OVERPASS_VERSION}.tgz")
    file(MAKE_DIRECTORY "${font_build_dir}")
    message(STATUS "Fetching ${VALMORA_OVERPASS_PACKAGE}@${VALMORA_OVERPASS_VERSION} with npm pack")
    execute_process(
        COMMAND "${VALMORA_NPM}" pack --silent --cache "${font_build_dir}/npm-cache"
                "${VALMORA_OVERPASS_PACKAGE}@${VALMORA_OVERPASS_VERSION}"
        WORKING_DIRECTORY "${font_build_dir}"
        RESULT_VARIABLE npm_result
        OUTPUT_VARIABLE npm_output
        ERROR_VARIABLE npm_error)
    if(NOT npm_result EQUAL 0 OR NOT EXISTS "${tarball}")
        message(FATAL_ERROR "npm pack ${VALMORA_OVERPASS_PACKAGE}@${VALMORA_OVERPASS_VERSION} failed "
                            "(exit ${npm_result}): ${npm_error}${npm_output}")
    endif()

    file(REMOVE_RECURSE "${overpass_dir}")
    file(MAKE_DIRECTORY "${overpass_dir}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E tar xzf "${tarball}"
        WORKING_DIRECTORY "${overpass_dir}"
        RESULT_VARIABLE untar_result)
    file(REMOVE "${tarball}")
    file(REMOVE_RECURSE "${font_build_dir}/npm-cache")

    if(NOT untar_result EQUAL 0 OR NOT EXISTS "${overpass_regular}" OR NOT EXISTS "${overpass_semibold}"
       OR NOT EXISTS "${overpass_licence}")
        message(FATAL_ERROR "${VALMORA_OVERPASS_PACKAGE}@${VALMORA_OVERPASS_VERSION} did not unpack to "
                            "400Regular/Overpass_400Regular.ttf, 600SemiBold/Overpass_600SemiBold.ttf "
                            "and LICENSE_FONT in ${overpass_dir}/package")
    endif()
endif()

# --- Roboto Condensed Light from Debian ----------------------------------------------------------

set(roboto_condensed_light "${VALMORA_ROBOTO_FOLDER}/RobotoCondensed-Light.ttf")
set(roboto_copyright "/usr/share/doc/fonts-roboto-unhinted/copyright")
set(roboto_licence "/usr/share/common-licenses/Apache-2.0")
foreach(required IN ITEMS "${roboto_condensed_light}" "${roboto_copyright}" "${roboto_licence}")
    if(NOT EXISTS "${required}")
        message(FATAL_ERROR "${required} is missing: Roboto Condensed Light comes from Debian's "
                            "fonts-roboto-unhinted. Run scripts/setup.sh and configure again.")
    endif()
endforeach()

set(VALMORA_FONT_OVERPASS_REGULAR "${overpass_regular}")
set(VALMORA_FONT_ROBOTO_CONDENSED_LIGHT "${roboto_condensed_light}")

# The fonts' licences travel with the archive that carries the fonts.
install(FILES "${overpass_licence}" DESTINATION "${VALMORA_COMMON_DATA_DIR}/appdata"
        RENAME "Overpass-OFL.txt")
install(FILES "${roboto_copyright}" DESTINATION "${VALMORA_COMMON_DATA_DIR}/appdata"
        RENAME "RobotoCondensed-copyright.txt")
install(FILES "${roboto_licence}" DESTINATION "${VALMORA_COMMON_DATA_DIR}/appdata"
        RENAME "RobotoCondensed-Apache-2.0.txt")

# --- The renderer and its fonts ------------------------------------------------------------------

find_program(VALMORA_RSVG_CONVERT rsvg-convert)
find_program(VALMORA_FC_MATCH fc-match)
if(NOT VALMORA_RSVG_CONVERT OR NOT VALMORA_FC_MATCH)
    message(FATAL_ERROR "The artwork is rendered with rsvg-convert (Debian's librsvg2-bin) using "
                        "fontconfig (fc-match, Debian's fontconfig). Run scripts/setup.sh and configure again.")
endif()

# Only the interface's fonts are visible to the renderer, so artwork text can never silently fall
# back to some other face installed on the build machine.
set(artwork_fontconfig "${artwork_build_dir}/fonts.conf")
file(MAKE_DIRECTORY "${artwork_build_dir}")
file(WRITE "${artwork_fontconfig}.new"
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <dir>${overpass_dir}/package/400Regular</dir>
  <dir>${overpass_dir}/package/600SemiBold</dir>
  <dir>${VALMORA_ROBOTO_FOLDER}</dir>
  <cachedir>${artwork_build_dir}/fontconfig-cache</cachedir>
</fontconfig>
")
configure_file("${artwork_fontconfig}.new" "${artwork_fontconfig}" COPYONLY)

# The names the artwork asks for must resolve to exactly these files.
foreach(check IN ITEMS
        "Overpass:weight=80|${overpass_regular}"
        "Overpass:weight=180|${overpass_semibold}"
        "Roboto Condensed:weight=50|${roboto_condensed_light}")
    string(REPLACE "|" ";" check "${check}")
    list(GET check 0 pattern)
    list(GET check 1 expected)
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "FONTCONFIG_FILE=${artwork_fontconfig}"
                "${VALMORA_FC_MATCH}" --format "%{file}" "${pattern}"
        OUTPUT_VARIABLE matched
        RESULT_VARIABLE match_result)
    if(NOT match_result EQUAL 0 OR NOT matched STREQUAL expected)
        message(FATAL_ERROR "The artwork's font \"${pattern}\" resolves to \"${matched}\", not ${expected}")
    endif()
endforeach()

# --- Rendering -----------------------------------------------------------------------------------

# Shared by many drawings: the palette, the shared gradients and filters, the state stylesheets.
file(GLOB artwork_shared CONFIGURE_DEPENDS "${artwork_source_dir}/*.css" "${artwork_source_dir}/common.svg")

# valmora_render_artwork(<list variable> <folder> <image name> <width> <height> <svg>
#                        [STATE <state>] [CROP <left> <top> <drawing width> <drawing height>])
# Renders <svg> to <folder>/<image name> at <width> x <height> pixels. STATE applies the stylesheet
# state-<state>.css, which switches the drawing to that look (pressed, lit, disabled, a lever
# position). CROP renders the whole drawing at <drawing width> x <drawing height> pixels and keeps
# the <width> x <height> piece whose top-left corner is at (-<left>, -<top>), for images cut from one
# drawing (the frame pieces). SEED also renders a missing image at configure time, for consumers
# that insist on finding their inputs then (juce_add_binary_data).
function(valmora_render_artwork list_variable folder name width height svg)
    cmake_parse_arguments(PARSE_ARGV 6 render "SEED" "STATE" "CROP")
    set(output "${folder}/${name}")
    set(size_arguments --width ${width} --height ${height})
    if(render_CROP)
        list(GET render_CROP 0 left)
        list(GET render_CROP 1 top)
        list(GET render_CROP 2 drawing_width)
        list(GET render_CROP 3 drawing_height)
        set(size_arguments --width ${drawing_width} --height ${drawing_height}
            --page-width ${width} --page-height ${height} --left=${left} --top=${top})
    endif()
    set(state_arguments)
    if(render_STATE)
        set(state_arguments --stylesheet "${artwork_source_dir}/state-${render_STATE}.css")
    endif()
    set(render_command "${CMAKE_COMMAND}" -E env "FONTCONFIG_FILE=${artwork_fontconfig}"
        "${VALMORA_RSVG_CONVERT}" ${size_arguments} ${state_arguments}
        --output "${output}" "${artwork_source_dir}/${svg}")
    if(render_SEED AND NOT EXISTS "${output}")
        file(MAKE_DIRECTORY "${folder}")
        execute_process(COMMAND ${render_command} RESULT_VARIABLE seed_result ERROR_VARIABLE seed_error)
        if(NOT seed_result EQUAL 0)
            message(FATAL_ERROR "Rendering ${name} from ${svg} failed: ${seed_error}")
        endif()
    endif()
    add_custom_command(
        OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${folder}"
        COMMAND ${render_command}
        DEPENDS "${artwork_source_dir}/${svg}" ${artwork_shared} "${artwork_fontconfig}"
        COMMENT "Rendering ${name}"
        VERBATIM)
    set(${list_variable} ${${list_variable}} "${output}" PARENT_SCOPE)
endfunction()

# Archive images: name, pixel size (twice the on-screen size), source, state.
set(archive_dir "${artwork_build_dir}/archive")
set(VALMORA_ARCHIVE_IMAGES)
foreach(entry IN ITEMS
        "Fond.png|2048|824|Fond.svg"
        "whiteknob.png|144|144|whiteknob.svg"
        "whiteknob_shadow.png|176|176|knob_shadow.svg"
        "smallblackknob.png|144|144|smallblackknob.svg"
        "smallblackknob_shadow.png|176|176|knob_shadow.svg"
        "bigblackknob.png|240|240|bigblackknob.svg"
        "bigblackknob_shadow.png|288|288|bigknob_shadow.svg"
        "starlight.png|40|40|starlight.svg"
        "onoff_off.png|52|52|onoff.svg"
        "onoff_on.png|52|52|onoff.svg|STATE|on"
        "switch_off.png|100|80|switch.svg"
        "switch_on.png|100|80|switch.svg|STATE|position0"
        "switch3_0.png|120|82|switch3.svg|STATE|position0"
        "switch3_1.png|120|82|switch3.svg|STATE|position1"
        "switch3_2.png|120|82|switch3.svg|STATE|position2"
        "reset_off.png|60|60|reset.svg"
        "reset_press.png|60|60|reset.svg|STATE|down"
        "solo_off.png|80|60|solo.svg"
        "solo_on.png|80|60|solo.svg|STATE|on"
        "solo_press.png|80|60|solo.svg|STATE|down"
        "mute_off.png|32|32|mute.svg"
        "mute_on.png|32|32|mute.svg|STATE|on"
        "btn_preset_left_def.png|64|64|btn_preset_left.svg"
        "btn_preset_left_down.png|64|64|btn_preset_left.svg|STATE|down"
        "btn_preset_left_off.png|64|64|btn_preset_left.svg|STATE|disabled"
        "btn_preset_right_def.png|64|64|btn_preset_right.svg"
        "btn_preset_right_down.png|64|64|btn_preset_right.svg|STATE|down"
        "btn_preset_right_off.png|64|64|btn_preset_right.svg|STATE|disabled"
        "globalpresets.png|358|36|globalpresets.svg"
        "presets_blue.png|168|36|presets_blue.svg"
        "presets_orange.png|178|36|presets_orange.svg"
        "preset_long.png|208|36|preset_long.svg"
        "windowzoom.png|36|36|windowzoom.svg"
        "windowzoom_mdown.png|36|36|windowzoom.svg|STATE|down"
        "blackoutframe.png|96|96|blackoutframe.svg"
        "halvcirkel.png|208|104|halvcirkel.svg")
    string(REPLACE "|" ";" entry "${entry}")
    valmora_render_artwork(VALMORA_ARCHIVE_IMAGES "${archive_dir}" ${entry})
endforeach()
add_custom_target(archive_artwork DEPENDS ${VALMORA_ARCHIVE_IMAGES})

# Preset manager images, embedded in the plug-in with both Overpass faces.
set(presetmanager_dir "${artwork_build_dir}/presetmanager")
set(presetmanager_images)
foreach(entry IN ITEMS
        "frame_top_left.png|32|32|pm_frame.svg|CROP|0|0|96|96"
        "frame_top.png|32|32|pm_frame.svg|CROP|-32|0|96|96"
        "frame_top_right.png|32|32|pm_frame.svg|CROP|-64|0|96|96"
        "frame_left.png|32|32|pm_frame.svg|CROP|0|-32|96|96"
        "frame_centre.png|32|32|pm_frame.svg|CROP|-32|-32|96|96"
        "frame_right.png|32|32|pm_frame.svg|CROP|-64|-32|96|96"
        "frame_bottom_left.png|32|32|pm_frame.svg|CROP|0|-64|96|96"
        "frame_bottom.png|32|32|pm_frame.svg|CROP|-32|-64|96|96"
        "frame_bottom_right.png|32|32|pm_frame.svg|CROP|-64|-64|96|96"
        "title_categories.png|82|14|pm_title_categories.svg"
        "title_presets.png|60|14|pm_title_presets.svg"
        "title_saveas.png|106|14|pm_title_saveas.svg"
        "button_saveas.png|144|48|pm_button_saveas.svg"
        "button_saveas_down.png|144|48|pm_button_saveas.svg|STATE|down"
        "button_save.png|106|48|pm_button_save.svg"
        "button_save_down.png|106|48|pm_button_save.svg|STATE|down"
        "button_save_disabled.png|106|48|pm_button_save.svg|STATE|disabled"
        "button_import.png|120|48|pm_button_import.svg"
        "button_import_down.png|120|48|pm_button_import.svg|STATE|down"
        "button_export.png|136|48|pm_button_export.svg"
        "button_export_down.png|136|48|pm_button_export.svg|STATE|down"
        "delete.png|36|36|pm_delete.svg"
        "delete_down.png|36|36|pm_delete.svg|STATE|down"
        "dialogue_confirm.png|96|48|pm_dialogue_confirm.svg"
        "dialogue_confirm_down.png|96|48|pm_dialogue_confirm.svg|STATE|down"
        "dialogue_cancel.png|96|48|pm_dialogue_cancel.svg"
        "dialogue_cancel_down.png|96|48|pm_dialogue_cancel.svg|STATE|down"
        "saveas_save.png|112|48|pm_saveas_save.svg"
        "saveas_save_down.png|112|48|pm_saveas_save.svg|STATE|down"
        "saveas_save_disabled.png|112|48|pm_saveas_save.svg|STATE|disabled"
        "saveas_replace.png|112|48|pm_saveas_replace.svg"
        "saveas_replace_down.png|112|48|pm_saveas_replace.svg|STATE|down")
    string(REPLACE "|" ";" entry "${entry}")
    valmora_render_artwork(presetmanager_images "${presetmanager_dir}" ${entry} SEED)
endforeach()

# The embedded fonts keep fixed names, so their resource names do not depend on the package's.
configure_file("${overpass_regular}" "${presetmanager_dir}/overpass_regular.ttf" COPYONLY)
configure_file("${overpass_semibold}" "${presetmanager_dir}/overpass_semibold.ttf" COPYONLY)
set(presetmanager_fonts "${presetmanager_dir}/overpass_regular.ttf" "${presetmanager_dir}/overpass_semibold.ttf")

juce_add_binary_data(valmora_presetmanager_resources
    HEADER_NAME PresetManagerResources.h
    NAMESPACE PresetManagerResources
    SOURCES ${presetmanager_images} ${presetmanager_fonts})
set_target_properties(valmora_presetmanager_resources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)

# juce_add_binary_data's generator step depends only on its list of file names; make it wait for
# the renders and run again whenever one of the images or fonts changes.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_valmora_presetmanager_resources/JuceLibraryCode/BinaryData1.cpp"
    APPEND
    DEPENDS ${presetmanager_images} ${presetmanager_fonts})

set(VALMORA_PRESETMANAGER_IMAGES ${presetmanager_images})
