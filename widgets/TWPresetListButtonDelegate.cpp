#include "TWPresetListButtonDelegate.h"

// Defined here so that the interface's type information lives in one object file.
TWPresetListButtonDelegate::~TWPresetListButtonDelegate() = default;
