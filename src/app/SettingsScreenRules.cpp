#include "app/SettingsScreenRules.h"

namespace settings {

std::optional<platform::PixelRect> settingsWindowRect(const platform::PixelRect &screen)
{
    if (screen.height < 768)
        return std::nullopt;
    if (screen.height < 800)
        return screen;
    constexpr int width = 1280;
    constexpr int height = 800;
    return platform::PixelRect{screen.left + (screen.width - width) / 2, screen.top + (screen.height - height) / 2,
                               width, height};
}

bool formatTwoOffered(int questionType)
{
    return questionType <= 5;
}

bool formatPictureVisible(FormatPicture picture, int questionFormat, int questionType)
{
    switch (picture) {
    case FormatPicture::imgCarpma1D:
        return questionFormat == 1;
    case FormatPicture::imgCarpma2B:
        return questionFormat == 1 && formatTwoOffered(questionType);
    case FormatPicture::imgCarpma1B:
        return questionFormat == 2;
    case FormatPicture::imgCarpma2D:
        return questionFormat == 2 && formatTwoOffered(questionType);
    }
    return false;
}

int formatAfterTypeChoice(int questionFormat, int questionType)
{
    return formatTwoOffered(questionType) ? questionFormat : 1;
}

std::optional<int> formatAfterPictureClick(FormatPicture picture, int questionType)
{
    switch (picture) {
    case FormatPicture::imgCarpma1B:
    case FormatPicture::imgCarpma2D:
        return 1;
    case FormatPicture::imgCarpma2B:
        return 2;
    case FormatPicture::imgCarpma1D:
        break;
    }
    if (!formatTwoOffered(questionType))
        return std::nullopt;
    return 2;
}

}  // namespace settings
