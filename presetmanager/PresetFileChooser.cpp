#include "PresetFileChooser.h"

// Opens JUCE's asynchronous file chooser and passes its result to a callback. Each launch replaces
// the `chooser` member, destroying any previous dialogue, and the lambda forwards `getResult()`,
// which is a default `juce::File` when the user cancels.
PresetFileChooser::~PresetFileChooser() = default;

void PresetFileChooser::chooseFileToOpen (const juce::String& title, const juce::String& patterns, Callback callback)
{
    launch (title, patterns, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles, std::move (callback));
}

void PresetFileChooser::chooseFileToSave (const juce::String& title, const juce::String& patterns, Callback callback)
{
    launch (title, patterns,
            juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                | juce::FileBrowserComponent::warnAboutOverwriting,
            std::move (callback));
}

void PresetFileChooser::launch (const juce::String& title, const juce::String& patterns, int flags, Callback callback)
{
    // Starts in the default location with the native dialogue box; replacing the pointer destroys
    // any dialogue still open.
    chooser = std::make_unique<juce::FileChooser> (title, juce::File(), patterns, true);
    chooser->launchAsync (flags, [done = std::move (callback)] (const juce::FileChooser& finished)
    {
        done (finished.getResult());
    });
}
