// The atlas the windows copy from (unpacked from its stored pixels) against
// the atlas picture tst_atlas checks, and the pictures as the windows read them.

#include "skin/Pictures.h"
#include "skin/ScreenComposition.h"

#include <QImage>
#include <QResource>
#include <QTest>

class TestAtlasPixels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initPictures(); }

    void storedPixelsMatchThePicture_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("single size") << 1.0 << QString::fromLatin1(pictures::templateAtlas.resourcePath)
                                     << QSize(pictures::templateAtlasPixels.width,
                                              pictures::templateAtlasPixels.height);
        QTest::newRow("double size") << 2.0 << QString::fromLatin1(pictures::templateAtlas2x.resourcePath)
                                     << QSize(pictures::templateAtlasPixels2x.width,
                                              pictures::templateAtlasPixels2x.height);
    }

    // Guards the windows copying from other pixels than the checked atlas:
    // stored pixels gone stale, in the wrong byte or channel order, or
    // unpacked at the wrong size or device pixel ratio.
    void storedPixelsMatchThePicture()
    {
        QFETCH(qreal, ratio);
        QFETCH(QString, picture);
        QFETCH(QSize, size);
        const QImage &loaded = skin::pSablon(ratio);
        QCOMPARE(loaded.size(), size);
        QCOMPARE(loaded.devicePixelRatio(), ratio);
        const QImage expected = QImage(picture).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), size);
        const QImage actual = loaded.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            const auto *want = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
            const auto *got = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                if (got[x] != want[x])
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2: #%3, the picture has #%4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(got[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                         .arg(want[x] & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
            }
        }
    }

    void picturesLoad_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(pictures::all)); ++i)
            QTest::newRow(pictures::all[i].resourcePath) << i;
    }

    // Guards a picture loaded empty, at another size or with other pixels
    // than its checked PNG by the reading the windows use.
    void picturesLoad()
    {
        QFETCH(int, index);
        const pictures::Picture &picture = pictures::all[index];
        const QImage loaded = skin::loadPicture(picture).toImage();
        QCOMPARE(loaded.size(), QSize(picture.width, picture.height));
        const QImage expected(QString::fromLatin1(picture.resourcePath));
        QCOMPARE(loaded.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        // The small pictures are read from pixels stored in place, never
        // decoded at start-up.
        if (picture.pixelsPath) {
            const QResource stored(QString::fromLatin1(picture.pixelsPath));
            QVERIFY(stored.isValid());
            QCOMPARE(stored.compressionAlgorithm(), QResource::NoCompression);
        } else {
            QCOMPARE(picture.resourcePath, pictures::templateAtlas.resourcePath);
        }
    }
};

QTEST_MAIN(TestAtlasPixels)
#include "tst_atlaspixels.moc"
