// F1 and the list of keys it opens, on the settings window and on a stage.

#include "app/frmMain.h"
#include "platform/GridControl.h"
#include "skin/KeysHelp.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/WindowKit.h"
#include "skin/frmKeys.h"
#include "stage/frmMentalMultiplication_Main.h"

#include "support/FakeMonotonicClock.h"
#include "support/FixedDraws.h"
#include "support/UserInput.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString labelAt(const QGridLayout *grid, int row, int column)
{
    const QLayoutItem *item = grid->itemAtPosition(row, column);
    const auto *label = item ? qobject_cast<const QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

QList<frmKeys *> openLists()
{
    QList<frmKeys *> lists;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *list = qobject_cast<frmKeys *>(w); list && list->isVisible())
            lists << list;
    }
    return lists;
}

}  // namespace

class TestKeysHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void listShowsEveryRow();
    void aWindowOfItsOwn();
    void closedBy_data();
    void closedBy();
    void f1OnTheSettingsWindow();
    void f1OnAStage();

private:
    // F1 to what has the focus: one list open, F1 again keeps it one, Escape
    // closes it; `holds` is checked with the list open and after.
    void f1OpensOneListAndEscapeClosesIt(QWidget *focus, const std::function<bool()> &holds);

    KeysHelpKey m_key;
};

void TestKeysHelp::initTestCase()
{
    registerProgramFonts();
    initPictures();
    qApp->installEventFilter(&m_key);
}

void TestKeysHelp::cleanup()
{
    QTRY_VERIFY(openLists().isEmpty());
}

// Guards a row of the keys table missing from the window, or its parts
// shown on different lines.
void TestKeysHelp::listShowsEveryRow()
{
    frmKeys list;
    const auto *grid = qobject_cast<QGridLayout *>(list.layout());
    QVERIFY(grid);
    QCOMPARE(labelAt(grid, 0, 0), text(keyshelp::title));
    int row = 1;
    for (const keyshelp::Row &r : keyshelp::rows) {
        QCOMPARE(labelAt(grid, row, 0), text(r.where));
        QCOMPARE(labelAt(grid, row, 1), text(r.keys));
        QCOMPARE(labelAt(grid, row, 2), text(r.action));
        ++row;
    }
    QCOMPARE(labelAt(grid, row, 0), text(keyshelp::closeHint));
    QCOMPARE(grid->rowCount(), row + 1);
}

// Guards the list drawn as part of the window below it: on the same blue,
// with no frame or title, it read as one broken screen. It is a dialog the
// desktop frames and titles, on the dialog background the Yes/No box has, and
// just the size of its table.
void TestKeysHelp::aWindowOfItsOwn()
{
    frmKeys list;
    QCOMPARE(list.windowType(), Qt::Dialog);
    QVERIFY(!(list.windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(list.windowTitle(), text(keyshelp::title));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QColor dialogBack = QApplication::palette("QMessageBox").color(QPalette::Window);
    QVERIFY(dialogBack != skin::windowColour);
    const QImage image = list.grab().toImage();
    QCOMPARE(QColor(image.pixel(2, 2)), dialogBack);
    QCOMPARE(QColor(image.pixel(image.width() - 3, image.height() - 3)), dialogBack);
    QCOMPARE(list.size(), list.layout()->totalSizeHint());
    list.hide();  // not close(): it deletes itself on closing
}

void TestKeysHelp::closedBy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("keypad Enter") << "keypad enter" << true;
    QTest::newRow("a click on a row") << "click" << true;
    QTest::newRow("another key") << "space" << false;
}

// Guards a list that cannot be closed from the keyboard or the mouse, or
// one closed by any key.
void TestKeysHelp::closedBy()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);
    QPointer<frmKeys> list = new frmKeys;
    list->show();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    if (how == "click")
        QTest::mouseClick(list->findChildren<QLabel *>().at(3), Qt::LeftButton);
    else if (how == "escape")
        QTest::keyClick(list, Qt::Key_Escape);
    else if (how == "enter")
        QTest::keyClick(list, Qt::Key_Return);
    else if (how == "keypad enter")
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(list, Qt::Key_Space);
    QVERIFY(!list || list->isVisible() != closes);
    if (list && !closes)
        list->close();
}

void TestKeysHelp::f1OpensOneListAndEscapeClosesIt(QWidget *focus, const std::function<bool()> &holds)
{
    QVERIFY(openLists().isEmpty());
    QTest::keyClick(focus, Qt::Key_F1);
    QCOMPARE(openLists().size(), 1);
    QCOMPARE(m_key.openList(), openLists().first());
    QVERIFY(holds());
    QTest::keyClick(focus, Qt::Key_F1);
    QCOMPARE(openLists().size(), 1);
    QTest::keyClick(m_key.openList(), Qt::Key_Escape);
    QTRY_VERIFY(!m_key.openList());
    QVERIFY(openLists().isEmpty());
    QVERIFY(holds());
}

// Guards F1 on the settings window: no list, or a second one for a second F1.
void TestKeysHelp::f1OnTheSettingsWindow()
{
    QTemporaryDir dir;
    frmMain window(std::filesystem::path(dir.filePath("settings.xml").toStdString()), QGuiApplication::primaryScreen());
    QVERIFY(window.load());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
    f1OpensOneListAndEscapeClosesIt(focus, [&] { return window.isVisible(); });
}

// Guards F1 on a running stage, where the answer grid's editor has the
// focus and takes every key it can: the list opens, the stage clock runs on
// meanwhile, and the editor has the keyboard again once the list is closed.
void TestKeysHelp::f1OnAStage()
{
    QWidget owner;
    owner.setGeometry(0, 0, 1280, 800);
    owner.show();
    platform::XmlDocument record;
    stage::buildStageRecordTemplate(record);
    FakeMonotonicClock clock{5000};
    const stage::Choices choices{stage::EntryDirection::RightToLeft, 3, 1, true, 3};
    QPointer<frmMentalMultiplication_Main> stage
        = new frmMentalMultiplication_Main(&owner, choices, record, clock, fixedDraws(), 1280);
    stage->load();
    stage->setGeometry(0, 25, 1280, 775);
    stage->show();
    stage->activateWindow();
    QVERIFY(waitForKeyboard(stage));
    clock.advance(stage->session().concentrationSeconds() * 1000);
    stage->concentrationTick();
    QVERIFY(stage->trmSure.isActive());
    QWidget *grid = stage->gSoru;
    QCOMPARE(QApplication::focusWidget(), grid);
    QVERIFY(stage->gSoru->isEditing());

    f1OpensOneListAndEscapeClosesIt(grid, [&] { return stage && stage->trmSure.isActive(); });
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QTRY_VERIFY(stage->gSoru->isEditing());
    delete stage;
}

QTEST_MAIN(TestKeysHelp)
#include "tst_keyshelp.moc"
