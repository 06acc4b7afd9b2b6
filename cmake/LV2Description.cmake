# Edits the dsp.ttl that JUCE's LV2 helper writes into the bundle (cmake -D TTL=<file> -P this):
# the plug-in's LV2 entry points (core/LV2Entry.cpp) bring their own URI map, block length and
# event buffers when a host offers none, so the atom ports and those three features are optional;
# the event input does not take the host's transport position (time:Position), which the plug-in
# never reads and which JUCE's wrapper parses unsafely when the host leaves out any of its fields;
# and the maintainer's e-mail address becomes a mailto: IRI (JUCE writes the bare address, which
# a host would read as a file next to the description). Each edit fails the build when JUCE's
# text is not found, so a different JUCE cannot leave the description silently wrong.

if(NOT TTL OR NOT EXISTS "${TTL}")
    message(FATAL_ERROR "LV2Description: no description at '${TTL}'")
endif()

file(READ "${TTL}" description)

function(replace_once from to)
    string(FIND "${description}" "${from}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "LV2Description: '${from}' not found in ${TTL}")
    endif()
    string(REPLACE "${from}" "${to}" edited "${description}")
    set(description "${edited}" PARENT_SCOPE)
endfunction()

set(tab "\t")

replace_once("${tab}${tab}a lv2:InputPort , atom:AtomPort ;\n"
             "${tab}${tab}a lv2:InputPort , atom:AtomPort ;\n${tab}${tab}lv2:portProperty lv2:connectionOptional ;\n")
replace_once("${tab}${tab}a lv2:OutputPort , atom:AtomPort ;\n"
             "${tab}${tab}a lv2:OutputPort , atom:AtomPort ;\n${tab}${tab}lv2:portProperty lv2:connectionOptional ;\n")
replace_once("${tab}lv2:optionalFeature\n${tab}${tab}lv2:hardRTCapable ;\n"
             "${tab}lv2:optionalFeature\n${tab}${tab}lv2:hardRTCapable ,\n${tab}${tab}urid:map ,\n${tab}${tab}opts:options ,\n${tab}${tab}bufs:boundedBlockLength ;\n")
replace_once("${tab}lv2:requiredFeature\n${tab}${tab}urid:map ,\n${tab}${tab}opts:options ,\n${tab}${tab}bufs:boundedBlockLength ;\n"
             "")

replace_once("${tab}${tab}${tab}patch:Message ,\n${tab}${tab}${tab}time:Position ;\n"
             "${tab}${tab}${tab}patch:Message ;\n")

string(REGEX MATCH "${tab}${tab}foaf:mbox <([^>:]*)> ;\n" mailbox "${description}")
if(NOT mailbox)
    message(FATAL_ERROR "LV2Description: no maintainer e-mail address in ${TTL}")
endif()
if(CMAKE_MATCH_1 STREQUAL "")
    string(REPLACE "${mailbox}" "" description "${description}")
else()
    string(REPLACE "${mailbox}" "${tab}${tab}foaf:mbox <mailto:${CMAKE_MATCH_1}> ;\n" description "${description}")
endif()

file(WRITE "${TTL}" "${description}")
