#pragma once

// Makes the windows' faces available whatever the system's font setup:
// "Tahoma" from Wine's files, and "Arial" and "Verdana" mapped to their
// metric look-alikes "Liberation Sans" and "DejaVu Sans", loaded from their
// files so fontconfig's choice never matters. Needs a QGuiApplication.
// Idempotent. A font file that cannot be loaded gives one line on stderr.
void registerProgramFonts();
