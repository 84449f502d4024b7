#include "skin/WindowKit.h"

#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"

#include <QLocale>
#include <QRect>
#include <QWidget>

namespace skin {

namespace {
constexpr int headerHeight = 25;
}

QCursor handCursor()
{
    return QCursor(loadPicture(pictures::handCursor), pictures::handCursorHotX, pictures::handCursorHotY);
}

std::string decimalSeparator()
{
    return QLocale().decimalPoint().toStdString();
}

void placeUnderHeader(QWidget &window, const QRect &settings)
{
    window.setGeometry(settings.x(), settings.y() + headerHeight, settings.width(), settings.height() - headerHeight);
}

}  // namespace skin
