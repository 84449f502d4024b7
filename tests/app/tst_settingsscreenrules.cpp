#include "app/SettingsScreenRules.h"

#include <QTest>

using settings::FormatPicture;

Q_DECLARE_METATYPE(FormatPicture)

class TestSettingsScreenRules : public QObject
{
    Q_OBJECT

private slots:
    void windowPlace_data();
    void windowPlace();
    void formatPictures_data();
    void formatPictures();
    void typeChoice_data();
    void typeChoice();
    void pictureClick_data();
    void pictureClick();
};

void TestSettingsScreenRules::windowPlace_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRect>("window");
    QTest::newRow("1024 x 768 fills the screen") << 1024 << 768 << true << QRect(0, 0, 1024, 768);
    QTest::newRow("1366 x 768 fills the screen") << 1366 << 768 << true << QRect(0, 0, 1366, 768);
    QTest::newRow("1280 x 799 fills the screen") << 1280 << 799 << true << QRect(0, 0, 1280, 799);
    QTest::newRow("800 x 768: only the height counts") << 800 << 768 << true << QRect(0, 0, 800, 768);
    QTest::newRow("1280 x 800 exactly") << 1280 << 800 << true << QRect(0, 0, 1280, 800);
    QTest::newRow("1920 x 800 centres 1280 x 800") << 1920 << 800 << true << QRect(320, 0, 1280, 800);
    QTest::newRow("1920 x 1080 centres 1280 x 800") << 1920 << 1080 << true << QRect(320, 140, 1280, 800);
    QTest::newRow("1281 x 801: the odd pixel right and below") << 1281 << 801 << true << QRect(0, 0, 1280, 800);
    QTest::newRow("800 x 600 is too low") << 800 << 600 << false << QRect();
    QTest::newRow("1024 x 700 is too low") << 1024 << 700 << false << QRect();
    QTest::newRow("1920 x 767 is too low") << 1920 << 767 << false << QRect();
}

// Guards the screen check (height only, 768 and 800 as the limits) and the
// window's size and place, on a screen that does not start at the origin.
void TestSettingsScreenRules::windowPlace()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, shown);
    QFETCH(QRect, window);
    const QPoint origin(1920, 40);  // a second screen right of a first one
    const std::optional<platform::PixelRect> place
        = settings::settingsWindowRect({origin.x(), origin.y(), width, height});
    QCOMPARE(place.has_value(), shown);
    if (place)
        QCOMPARE(QRect(place->left, place->top, place->width, place->height), window.translated(origin));
}

namespace {

// Which of the four pictures show, as "1D 1B 2D 2B" would list them.
QString visiblePictures(int format, int type)
{
    const std::pair<FormatPicture, const char *> pictures[] = {{FormatPicture::imgCarpma1D, "1D"},
                                                               {FormatPicture::imgCarpma1B, "1B"},
                                                               {FormatPicture::imgCarpma2D, "2D"},
                                                               {FormatPicture::imgCarpma2B, "2B"}};
    QStringList shown;
    for (const auto &[picture, name] : pictures) {
        if (settings::formatPictureVisible(picture, format, type))
            shown << name;
    }
    return shown.join(' ');
}

}  // namespace

void TestSettingsScreenRules::formatPictures_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("visible");
    QTest::newRow("format 1, 3 x 3") << 1 << 0 << "1D 2B";
    QTest::newRow("format 1, 8 x 8") << 1 << 5 << "1D 2B";
    QTest::newRow("format 1, 9 x 9: format 2 not offered") << 1 << 6 << "1D";
    QTest::newRow("format 1, 10 x 10") << 1 << 7 << "1D";
    QTest::newRow("format 2, 8 x 8") << 2 << 5 << "1B 2D";
    QTest::newRow("format 2 from the file with 9 x 9") << 2 << 6 << "1B";
}

// Guards which format pictures show: the chosen one ticked, the other empty
// beside it, format 2 only up to "8 x 8".
void TestSettingsScreenRules::formatPictures()
{
    QFETCH(int, format);
    QFETCH(int, type);
    QFETCH(QString, visible);
    QCOMPARE(visiblePictures(format, type), visible);
}

void TestSettingsScreenRules::typeChoice_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("after");
    QTest::newRow("9 x 9 chosen falls back to format 1") << 2 << 6 << 1;
    QTest::newRow("10 x 10 chosen falls back to format 1") << 2 << 7 << 1;
    QTest::newRow("8 x 8 keeps format 2") << 2 << 5 << 2;
    QTest::newRow("3 x 3 keeps format 2") << 2 << 0 << 2;
    QTest::newRow("back to 8 x 8 keeps format 1") << 1 << 5 << 1;
}

// Guards the format after a question type is chosen.
void TestSettingsScreenRules::typeChoice()
{
    QFETCH(int, format);
    QFETCH(int, type);
    QFETCH(int, after);
    QCOMPARE(settings::formatAfterTypeChoice(format, type), after);
}

void TestSettingsScreenRules::pictureClick_data()
{
    QTest::addColumn<FormatPicture>("picture");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("after");  // 0: the click does nothing
    QTest::newRow("empty format 2 picked") << FormatPicture::imgCarpma2B << 5 << 2;
    QTest::newRow("ticked format 1 switches to 2") << FormatPicture::imgCarpma1D << 5 << 2;
    QTest::newRow("empty format 1 picked") << FormatPicture::imgCarpma1B << 0 << 1;
    QTest::newRow("ticked format 2 switches to 1") << FormatPicture::imgCarpma2D << 0 << 1;
    QTest::newRow("empty format 1 picked with 9 x 9") << FormatPicture::imgCarpma1B << 6 << 1;
    QTest::newRow("9 x 9: ticked format 1 does nothing") << FormatPicture::imgCarpma1D << 6 << 0;
    QTest::newRow("10 x 10: ticked format 1 does nothing") << FormatPicture::imgCarpma1D << 7 << 0;
}

// Guards a click on a format picture: the other format of the pair, never
// format 2 beyond "8 x 8".
void TestSettingsScreenRules::pictureClick()
{
    QFETCH(FormatPicture, picture);
    QFETCH(int, type);
    QFETCH(int, after);
    QCOMPARE(settings::formatAfterPictureClick(picture, type).value_or(0), after);
}

QTEST_APPLESS_MAIN(TestSettingsScreenRules)
#include "tst_settingsscreenrules.moc"
