// The windows' faces are the program's own choice, whatever the system's
// fontconfig would pick.

#include "skin/ProgramFonts.h"

#include <QFont>
#include <QFontInfo>
#include <QtTest>

class TestProgramFonts : public QObject
{
    Q_OBJECT

private slots:
    // As main() does: fontconfig set up on another thread, then the faces.
    void initTestCase()
    {
        startFontSetup();
        registerProgramFonts();
    }

    // Guards against a face falling back to some other family, which changes
    // text widths and so the layout of titles, buttons and the settings panel.
    void facesResolveToTheirFiles_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("family");
        QTest::newRow("Tahoma") << "Tahoma" << false << "Tahoma";
        QTest::newRow("Tahoma bold") << "Tahoma" << true << "Tahoma";
        QTest::newRow("Arial") << "Arial" << false << "Liberation Sans";
        QTest::newRow("Arial bold") << "Arial" << true << "Liberation Sans";
        QTest::newRow("Verdana") << "Verdana" << false << "DejaVu Sans";
    }
    void facesResolveToTheirFiles()
    {
        QFETCH(QString, requested);
        QFETCH(bool, bold);
        QFETCH(QString, family);
        QFont font(requested);
        font.setPointSizeF(12);
        font.setBold(bold);
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bold);
    }
};

QTEST_MAIN(TestProgramFonts)
#include "tst_programfonts.moc"
