#include "PresetChangeObserver.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
/** Every observer alive in the process. Only touched on the message thread. */
std::vector<PresetChangeObserver*>& observers()
{
    static std::vector<PresetChangeObserver*> all;
    return all;
}
} // namespace

PresetChangeObserver::PresetChangeObserver (Delegate& observerDelegate)
    : delegate (observerDelegate)
{
    JUCE_ASSERT_MESSAGE_THREAD
    observers().push_back (this);
}

PresetChangeObserver::~PresetChangeObserver()
{
    JUCE_ASSERT_MESSAGE_THREAD
    cancelPendingUpdate();
    auto& all = observers();
    all.erase (std::remove (all.begin(), all.end(), this), all.end());
}

void PresetChangeObserver::notifyOthers (const juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto* observer : observers())
    {
        if (observer == this)
            continue;

        // A rescan answers any number of change notices at once.
        observer->pending.addIfNotAlreadyThere (text);
        observer->triggerAsyncUpdate();
    }
}

void PresetChangeObserver::handleAsyncUpdate()
{
    const auto messages = std::exchange (pending, {});

    for (const auto& text : messages)
        delegate.presetMessageReceived (text);
}
