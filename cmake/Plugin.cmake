# The processor and its support code as a static library (linked by the plug-in and the tests),
# and the plug-in built from it as a VST3, an LV2 bundle and a standalone application.

file(GLOB VALMORA_CORE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/core/*.cpp)
list(REMOVE_ITEM VALMORA_CORE_SOURCES
    ${PROJECT_SOURCE_DIR}/core/PluginEntry.cpp
    ${PROJECT_SOURCE_DIR}/core/LV2Entry.cpp)

add_library(valmora_core STATIC ${VALMORA_CORE_SOURCES})
target_include_directories(valmora_core PUBLIC ${PROJECT_SOURCE_DIR}/core)
target_link_libraries(valmora_core PUBLIC valmora_dsp valmora_juce)
set_target_properties(valmora_core PROPERTIES
    VISIBILITY_INLINES_HIDDEN TRUE
    CXX_VISIBILITY_PRESET hidden)

# Hosts store the LV2 URI in their sessions: it must never change.
set(VALMORA_LV2_URI "https://tarnwick.com/plugins/valmora")

juce_add_plugin(Valmora
    PRODUCT_NAME "Valmora"
    COMPANY_NAME "Tarnwick"
    COMPANY_WEBSITE "https://tarnwick.com"
    COMPANY_EMAIL "support@tarnwick.com"
    DESCRIPTION "Stereo mastering effect"
    VERSION 2.0.2
    BUNDLE_ID "com.tarnwick.valmora"
    PLUGIN_MANUFACTURER_CODE Tarn
    PLUGIN_CODE Vlm2
    FORMATS VST3 LV2 Standalone
    LV2URI "${VALMORA_LV2_URI}"
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Dynamics Mastering
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_sources(Valmora PRIVATE ${PROJECT_SOURCE_DIR}/core/PluginEntry.cpp)
target_link_libraries(Valmora PUBLIC valmora_core)

# Hosts find the VST3 parameters by these string identifiers, not by JUCE's legacy indices.
# Debian's JUCE defines the LV2 URI as the product name before it reads the URI given above, so it
# is also given to the compiler.
target_compile_definitions(Valmora PUBLIC
    JUCE_FORCE_USE_LEGACY_PARAM_IDS=0
    JucePlugin_LV2URI="${VALMORA_LV2_URI}")

# The LV2 entry points: JUCE's wrapper behind a layer that supplies what simple hosts leave out
# (core/LV2Entry.cpp). JUCE's own entry points are renamed so that the layer's take their place.
get_target_property(juce_modules_path juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
set(juce_lv2_client_source "${juce_modules_path}/juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp")
set_property(SOURCE "${juce_lv2_client_source}" APPEND PROPERTY COMPILE_DEFINITIONS
    lv2_descriptor=juceLV2Descriptor
    lv2ui_descriptor=juceLV2UIDescriptor)
target_sources(Valmora_LV2 PRIVATE ${PROJECT_SOURCE_DIR}/core/LV2Entry.cpp)
target_include_directories(Valmora_LV2 PRIVATE "${juce_modules_path}/juce_audio_processors/format_types/LV2_SDK/lv2")

# JUCE's helper writes the bundle's description after each link; the edit declares what the layer
# above makes optional (cmake/LV2Description.cmake).
add_custom_command(TARGET Valmora_LV2 POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TTL=$<TARGET_FILE_DIR:Valmora_LV2>/dsp.ttl"
            -P "${PROJECT_SOURCE_DIR}/cmake/LV2Description.cmake"
    VERBATIM)
# A changed edit relinks the bundle, so that the helper and the edit run again.
set_property(TARGET Valmora_LV2 APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/LV2Description.cmake")

set(VALMORA_LV2_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/$<CONFIG>/LV2/Valmora.lv2")
set(VALMORA_STANDALONE "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/$<CONFIG>/Standalone/Valmora")

set(VALMORA_VST3_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/$<CONFIG>/VST3/Valmora.vst3")

# Each format where Linux hosts look for it: <prefix>/lib/vst3 and <prefix>/lib/lv2 (lib, not the
# multiarch directory: hosts search exactly these folders), and the standalone application as the
# command `valmora` in <prefix>/bin.
include(GNUInstallDirs)
install(DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/${CMAKE_BUILD_TYPE}/VST3/Valmora.vst3"
        DESTINATION "lib/vst3"
        USE_SOURCE_PERMISSIONS)
install(DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/${CMAKE_BUILD_TYPE}/LV2/Valmora.lv2"
        DESTINATION "lib/lv2"
        USE_SOURCE_PERMISSIONS)
install(PROGRAMS "${CMAKE_CURRENT_BINARY_DIR}/Valmora_artefacts/${CMAKE_BUILD_TYPE}/Standalone/Valmora"
        DESTINATION "${CMAKE_INSTALL_BINDIR}"
        RENAME valmora)
