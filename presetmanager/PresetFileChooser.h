#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The file dialogues of preset import and export: JUCE's asynchronous native file chooser, with
    no modal loop. Tests derive from it to answer with a file of their choosing.

    The callback runs on the message thread once the user has chosen, with the chosen file, or with
    a default `juce::File` when the dialogue was cancelled. Launching a new dialogue, or destroying
    the chooser, closes a pending one without calling it back. */
class PresetFileChooser
{
public:
    using Callback = std::function<void (const juce::File&)>;

    virtual ~PresetFileChooser();

    /** Asks for one existing file to open. */
    virtual void chooseFileToOpen (const juce::String& title, const juce::String& patterns, Callback callback);

    /** Asks for a file to save to, warning before an existing file is overwritten. */
    virtual void chooseFileToSave (const juce::String& title, const juce::String& patterns, Callback callback);

private:
    void launch (const juce::String& title, const juce::String& patterns, int flags, Callback callback);

    std::unique_ptr<juce::FileChooser> chooser;
};
