#pragma once

// Makes the windows' faces available whatever the system's font setup:
// "Tahoma" from Wine's files, and "Arial" and "Verdana" mapped explicitly to
// their metric look-alikes "Liberation Sans" and "DejaVu Sans" (installed
// with the program's packages), so fontconfig's own aliases never decide.
// Needs a QGuiApplication.
// Idempotent. A font file that cannot be loaded gives one line on stderr.
// Waits for startFontSetup() if it was called.
void registerProgramFonts();

// Starts fontconfig's own set-up (reading its configuration and font caches,
// most of the cost of the first font look-up) on another thread. Needs no
// QGuiApplication: main() calls it first, so the set-up overlaps the
// application's start instead of following it. Calling it again does nothing.
void startFontSetup();
