#include "skin/ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <cstdio>

void registerProgramFonts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;

    const QStringList files{
        QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
        QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"),
    };
    QStringList missing;
    for (const QString& file : files)
        if (QFontDatabase::addApplicationFont(file) < 0)
            missing << file;

    // Substitutes apply only to families the database lacks, which is the
    // case for Arial and Verdana here.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));

    if (!missing.isEmpty())
        std::fprintf(stderr, "kalvoret: cannot load font files: %s\n",
                     qPrintable(missing.join(QStringLiteral(", "))));
}
