#pragma once

#include <juce_events/juce_events.h>

/** Connects the preset managers of every plug-in instance in the process: when one instance
    changes the preset files (saves, deletes, exports into the user folder), it tells the others,
    which rescan their lists.

    Messages travel on the message thread and arrive later, from the message loop, never inside
    the sender's own call; an observer destroyed before then simply misses them. */
class PresetChangeObserver : private juce::AsyncUpdater
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;

        /** A message from another instance ("p": the preset files changed). */
        virtual void presetMessageReceived (const juce::String& text) = 0;
    };

    /** The message that tells other instances to rescan their preset lists. */
    static constexpr const char* presetsChanged = "p";

    explicit PresetChangeObserver (Delegate&);
    ~PresetChangeObserver() override;

    /** Sends the text to every other observer in the process. */
    void notifyOthers (const juce::String& text);

private:
    void handleAsyncUpdate() override;

    Delegate& delegate;
    juce::StringArray pending;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChangeObserver)
};
