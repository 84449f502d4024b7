#include "skin/ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <future>
#include <mutex>

namespace {

std::once_flag setupStarted;
std::future<void> setup;

}  // namespace

void startFontSetup()
{
    std::call_once(setupStarted, [] { setup = std::async(std::launch::async, [] { FcInit(); }); });
}

void registerProgramFonts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // Qt's first look-up would otherwise set fontconfig up a second time.
    if (setup.valid())
        setup.wait();

    // Wine's Tahoma is not among fontconfig's fonts. Liberation Sans and
    // DejaVu Sans are, from the same Debian packages; loading their 2 MB
    // again would cost start-up a good 10 ms for nothing.
    const QStringList files{
        QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
        QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
    };
    QStringList missing;
    for (const QString &file : files)
        if (QFontDatabase::addApplicationFont(file) < 0)
            missing << file;

    // Substitutes apply only to families the database lacks, which is the
    // case for Arial and Verdana here.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));

    if (!missing.isEmpty())
        std::fprintf(stderr, "kalvoret: cannot load font files: %s\n", qPrintable(missing.join(QStringLiteral(", "))));
}
