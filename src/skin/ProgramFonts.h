#pragma once

// Makes the windows' faces available whatever the system's font setup:
// "Tahoma" from Wine's files, and "Arial" and "Verdana" mapped explicitly to
// their metric look-alikes "Liberation Sans" and "DejaVu Sans" (installed
// with the program's packages), so fontconfig's own aliases never decide.
// Needs a QGuiApplication.
// Idempotent. A font file that cannot be loaded gives one line on stderr.
void registerProgramFonts();
