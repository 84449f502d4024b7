#pragma once

#include "app/CommandLine.h"

// Watches the application object being made. Qt's messages meanwhile are held
// back; should Qt end the program because none of its platforms started (six
// lines of advice, reinstalling the application among them, then an abort),
// the one line of commandline::noPlatformMessage is said instead and the
// program exits with status 1. Once the application stands, started() passes
// the held messages on as Qt would have said them.
class PlatformStart
{
public:
    explicit PlatformStart(commandline::PlatformAttempt tried);
    ~PlatformStart();
    PlatformStart(const PlatformStart &) = delete;
    PlatformStart &operator=(const PlatformStart &) = delete;

    void started();
};
