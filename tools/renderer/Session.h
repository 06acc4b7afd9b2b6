#pragma once

#include "Options.h"

#include <ostream>

/** One run of valmora-render: configure the plug-in, check every input and output, render
    (with loudness passes when asked), write the files and the report. Returns an exit status
    (see `ExitStatus`). The report goes to `out`, progress and errors to `err`. */
int runSession (const Options& options, std::ostream& out, std::ostream& err);
