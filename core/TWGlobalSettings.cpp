/*
 * Wraps one JUCE properties file in the user folder: get and set act on it directly, save writes
 * pending changes now, and reload saves this store's edits before reading the file back so they
 * are not lost.
 */
#include "TWGlobalSettings.h"

namespace
{
juce::PropertiesFile::Options settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;
    options.millisecondsBeforeSaving = 3000;
    // Keys are case-sensitive, so "Zoom" and "zoom" are separate entries.
    options.ignoreCaseOfKeyNames = false;
    options.commonToAllUsers = false;
    options.doNotSave = false;
    return options;
}
} // namespace

TWGlobalSettings::TWGlobalSettings()
    : folders ("Valmora"),
      properties (std::make_unique<juce::PropertiesFile> (folders.userFolder.getChildFile ("Valmora.settings"), settingsOptions()))
{
}

juce::String TWGlobalSettings::get (const juce::String& key, const juce::String& fallback) const
{
    return properties->getValue (key, fallback);
}

void TWGlobalSettings::set (const juce::String& key, const juce::String& value)
{
    properties->setValue (key, value);
}

void TWGlobalSettings::save()
{
    properties->saveIfNeeded();
}

void TWGlobalSettings::reload()
{
    // Writes first, since reloading takes the file's values over any unsaved ones.
    properties->saveIfNeeded();
    properties->reload();
}
