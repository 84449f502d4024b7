// The windows' faces are the program's own choice, whatever the system's
// fontconfig would pick.

#include "skin/ProgramFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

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

    // Guards the program's own font set-up being silently replaced by the
    // system's (a file not found, or Qt listing fonts before the set-up is
    // current): text would then follow each machine's fontconfig rules, and
    // the first font look-up would read the system's configuration again.
    void onlyTheProgramsFaces()
    {
        QStringList families = QFontDatabase::families();
        families.sort();
        // Qt adds its three generic names to any set-up.
        QCOMPARE(families,
                 (QStringList{"DejaVu Sans", "Liberation Sans", "Monospace", "Sans Serif", "Serif", "Tahoma"}));
    }
};

QTEST_MAIN(TestProgramFonts)
#include "tst_programfonts.moc"
