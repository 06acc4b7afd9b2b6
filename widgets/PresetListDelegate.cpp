#include "PresetListDelegate.h"

// Defined here so that the interface's type information lives in one object file.
PresetListDelegate::~PresetListDelegate() = default;
