#include "skin/ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <future>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::once_flag setupStarted;
std::future<void> setup;
// Whether fontconfig holds our own set-up with all the faces' files.
bool ownSetup = false;

// Each face's file, at the places Debian's packages put it, first found wins.
const std::array<std::initializer_list<const char *>, 6> faceFiles{{
    {"/usr/share/wine/fonts/tahoma.ttf"},
    {"/usr/share/wine/fonts/tahomabd.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
    {"/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
     "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
}};

// How text is rasterised, stated here so that the look does not depend on the
// machine's configuration: grey antialiasing with slight hinting, what
// Debian's defaults give. Any other family asked for ends in DejaVu Sans, as
// "sans-serif" does there; Qt's default font, which the message boxes use, is
// one.
constexpr char renderingRules[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="pattern">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="family" mode="append_last"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)";

// Makes fontconfig's current set-up one holding only the faces' files and
// the rules above, so neither fontconfig nor Qt reads the system's
// configuration or scans its font folders. The faces join the set-up's own
// fonts, not the application fonts, which Qt may clear. False, with fontconfig
// untouched, when a file is missing or cannot be read; `problem` then says
// why.
bool useOwnSetup(std::string &problem)
{
    std::vector<std::string> files;
    for (const auto &candidates : faceFiles) {
        const char *found = nullptr;
        for (const char *candidate : candidates)
            if (std::error_code error; !found && std::filesystem::is_regular_file(candidate, error))
                found = candidate;
        if (!found) {
            problem = std::string("cannot read ") + *candidates.begin();
            return false;
        }
        files.emplace_back(found);
    }

    FcConfig *config = FcConfigCreate();
    if (!config) {
        problem = "cannot make a font set-up";
        return false;
    }
    const auto *rules = reinterpret_cast<const FcChar8 *>(renderingRules);
    FcFontSet *fonts = FcConfigParseAndLoadFromMemory(config, rules, FcTrue) && FcConfigBuildFonts(config)
        ? FcConfigGetFonts(config, FcSetSystem)
        : nullptr;
    bool ok = fonts != nullptr;
    if (!ok)
        problem = "cannot make a font set-up";
    for (auto file = files.begin(); ok && file != files.end(); ++file) {
        int faces = 0;
        FcPattern *face = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(file->c_str()), 0, nullptr, &faces);
        if (!face || !FcFontSetAdd(fonts, face)) {
            if (face)
                FcPatternDestroy(face);
            problem = "cannot read " + *file;
            ok = false;
        }
    }
    // The current set-up holds a reference of its own.
    ok = ok && FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return ok;
}

}  // namespace

void startFontSetup()
{
    std::call_once(setupStarted, [] {
        setup = std::async(std::launch::async, [] {
            std::string problem;
            ownSetup = useOwnSetup(problem);
            if (ownSetup)
                return;
            std::fprintf(stderr, "kalvoret: %s; using the system's font set-up\n", problem.c_str());
            FcInit();
        });
    });
}

void registerProgramFonts()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    startFontSetup();
    setup.wait();

    if (!ownSetup) {
        // Wine's Tahoma is not among the system's fonts; Liberation Sans and
        // DejaVu Sans are.
        const QStringList files{
            QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
            QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf"),
        };
        QStringList missing;
        for (const QString &file : files)
            if (QFontDatabase::addApplicationFont(file) < 0)
                missing << file;
        if (!missing.isEmpty())
            std::fprintf(stderr, "kalvoret: cannot load font files: %s\n",
                         qPrintable(missing.join(QStringLiteral(", "))));
    }

    // Substitutes apply only to families the database lacks, which is the
    // case for Arial and Verdana here.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}
