// The program's icon as the picture generator writes it for the icon theme:
// one file per size, each drawn on its own pixel grid, so the card's edge
// and the rule under the operands are whole rows of one colour at every size.

#include <QImage>
#include <QTest>

#include <cmath>

namespace {

// The icon is laid out on a 16 x 16 grid; a grid position at a given size.
int px(int size, double v)
{
    return int(std::round(v * size / 16.0));
}

const QRgb outlineColour = qRgb(0x40, 0x6D, 0xA9);
const QRgb operandColour = qRgb(0x00, 0x00, 0x80);
const QRgb signColour = qRgb(0xC0, 0x00, 0x00);

QString hex(QRgb c)
{
    return QStringLiteral("#%1/%2").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).arg(qAlpha(c));
}

}  // namespace

class TestProgramIcon : public QObject
{
    Q_OBJECT

    QImage m_icon;
    int m_size = 0;

private slots:
    void init();
    void sizeAndMargin_data();
    void sizeAndMargin();
    void cardEdgeIsWholeRows_data() { sizeAndMargin_data(); }
    void cardEdgeIsWholeRows();
    void ruleIsWholeRows_data() { sizeAndMargin_data(); }
    void ruleIsWholeRows();
    void smallSignIsSolid_data();
    void smallSignIsSolid();
};

void TestProgramIcon::sizeAndMargin_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

void TestProgramIcon::init()
{
    m_size = QTest::currentDataTag() ? QString::fromLatin1(QTest::currentDataTag()).section('x', 0, 0).toInt() : 0;
    m_icon = QImage(qEnvironmentVariable("KALVORET_ICON_DIR") + QStringLiteral("/%1x%1.png").arg(m_size))
                 .convertToFormat(QImage::Format_ARGB32);
}

// Guards a missing size, a file of the wrong size, and an icon without its
// transparent margin (a square that would not sit among other icons).
void TestProgramIcon::sizeAndMargin()
{
    QFETCH(int, size);
    QVERIFY2(!m_icon.isNull(), "icon file missing or unreadable");
    QCOMPARE(m_icon.size(), QSize(size, size));
    QCOMPARE(qAlpha(m_icon.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(m_icon.pixel(size - 1, size - 1)), 0);
}

// Guards an icon drawn at one size and scaled to another: the card's top
// edge would smear over two rows instead of filling its own at full colour.
void TestProgramIcon::cardEdgeIsWholeRows()
{
    QFETCH(int, size);
    QVERIFY(!m_icon.isNull());
    const int top = px(size, 1);
    const int outline = std::max(1, size / 32);
    const int x = size / 2;
    QCOMPARE(qAlpha(m_icon.pixel(x, top - 1)), 0);
    for (int y = top; y < top + outline; ++y)
        QCOMPARE(hex(m_icon.pixel(x, y)), hex(outlineColour | 0xFF000000));
    QVERIFY2(m_icon.pixel(x, top + outline) != (outlineColour | 0xFF000000), "outline thicker than drawn");
}

// Guards the same for the rule under the operands, one of the icon's
// thinnest lines: whole rows of the operands' colour, paper above and below.
void TestProgramIcon::ruleIsWholeRows()
{
    QFETCH(int, size);
    QVERIFY(!m_icon.isNull());
    const int top = px(size, 10);
    const int height = std::max(1, px(size, 0.75));
    const int x = size / 2;
    for (int y = top; y < top + height; ++y)
        QCOMPARE(hex(m_icon.pixel(x, y)), hex(operandColour | 0xFF000000));
    QVERIFY(m_icon.pixel(x, top - 1) != (operandColour | 0xFF000000));
    QVERIFY(m_icon.pixel(x, top + height) != (operandColour | 0xFF000000));
}

void TestProgramIcon::smallSignIsSolid_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << size;
}

// Guards a blurred multiplication sign at the sizes where it is set pixel by
// pixel: its centre and its four corner pixels are solid sign colour.
void TestProgramIcon::smallSignIsSolid()
{
    QFETCH(int, size);
    QVERIFY(!m_icon.isNull());
    const int side = int(std::round(size * 0.3));
    const int left = px(size, 4.5) - side / 2;
    const int top = px(size, 6.5) - side / 2;
    const QRgb solid = signColour | 0xFF000000;
    for (QPoint p : {QPoint(left, top), QPoint(left + side - 1, top), QPoint(left, top + side - 1),
                     QPoint(left + side - 1, top + side - 1), QPoint(left + side / 2, top + side / 2)})
        QVERIFY2(m_icon.pixel(p) == solid,
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(p.x()).arg(p.y()).arg(hex(m_icon.pixel(p)))));
}

QTEST_GUILESS_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
