#pragma once

// Makes the windows' faces available whatever the system's font setup:
// "Tahoma" from Wine's files, and "Arial" and "Verdana" mapped explicitly to
// their metric look-alikes "Liberation Sans" and "DejaVu Sans" (installed
// with the program's packages), so fontconfig's own aliases never decide.
// Needs a QGuiApplication. Calls startFontSetup() if nothing did and waits
// for it. Idempotent. A font file that cannot be loaded gives one line on
// stderr.
void registerProgramFonts();

// Gives fontconfig, on another thread, a set-up of the program's own: only
// the faces' six files and fixed rendering rules, so neither fontconfig nor
// Qt reads the system's font configuration or lists its fonts (most of the
// cost of the first font look-up). When a file is missing it says so once on
// stderr and lets fontconfig read the system's set-up instead. Needs no
// QGuiApplication, and must come before Qt's first font look-up: main() calls
// it first, so the set-up overlaps the application's start instead of
// following it. Calling it again does nothing.
void startFontSetup();
