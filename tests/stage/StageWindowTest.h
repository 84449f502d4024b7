#pragma once

// What the stage window's tests share: a stage window over an owner window
// on a fake clock, recorded key sequences, and the cells' places.

#include "stage/frmMentalMultiplication_Main.h"

#include "app/frmMain.h"
#include "support/FakeMonotonicClock.h"
#include "support/FixedDraws.h"
#include "support/MessageBoxes.h"
#include "support/UserInput.h"
#include "support/WindowPixels.h"

#include "platform/GridControl.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/QtValues.h"
#include "skin/AtlasRegions.h"
#include "skin/Pictures.h"
#include "skin/ProgramFonts.h"
#include "skin/ScreenComposition.h"
#include "skin/WindowKit.h"
#include "skin/modMsgBox.h"
#include "stage/QuestionTimesText.h"
#include "stage/StageLayout.h"
#include <QMessageBox>
#include <QPushButton>

#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>

using platform::colour;
using platform::GridControl;

inline QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// One stage window over an owner window, on a fake clock.
struct Stage
{
    Stage(int digitCount, int format, bool rightToLeft, int settingsWidth = 1280, bool timer = true)
    {
        owner.setGeometry(0, 0, settingsWidth, 800);
        stage::Choices choices{rightToLeft ? stage::EntryDirection::RightToLeft : stage::EntryDirection::LeftToRight,
                               digitCount, format, timer, 3};
        stage::buildStageRecordTemplate(record);
        window = new frmMentalMultiplication_Main(&owner, choices, record, clock, fixedDraws(), settingsWidth);
        window->load();
    }
    ~Stage() { delete window; }

    // Shown over the owner and active: the first activation has run.
    bool show()
    {
        skin::placeUnderHeader(*window, owner.geometry());
        window->show();
        window->activateWindow();
        return waitForKeyboard(window);
    }
    // Shown, and the countdown over: the stage clock runs.
    bool start()
    {
        if (!show())
            return false;
        clock.advance(window->session().concentrationSeconds() * 1000);
        window->concentrationTick();
        return !window->picConcentration->isVisible();
    }

    GridControl *grid() const { return window->gSoru; }
    const stage::AnswerGridGeometry &answer() const { return window->answerGeometry(); }
    std::string cevap(int q) const
    {
        return window->session().stageQuestionsElement().selectChild(stage::questionElementName(q)).attribute("cevap");
    }
    // The answer cells left to right, a space for an empty one.
    QString answerCells() const
    {
        QString cells;
        for (int c = answer().firstAnswerColumn(); c <= answer().lastAnswerColumn(); ++c) {
            const QString t = grid()->text(answer().answerRow(), c);
            cells += t.isEmpty() ? QString(" ") : t;
        }
        return cells;
    }
    QString listAnswer(int q) const
    {
        const platform::CellRange r = window->listGeometry().answerCells(q);
        return window->gTumSorular->text(r.row1, r.col2);
    }

    QWidget owner;
    platform::XmlDocument record;
    FakeMonotonicClock clock{5000};
    // Null once the window has unloaded itself.
    QPointer<frmMentalMultiplication_Main> window;
};

// The middle of a grid cell in the grid's pixels.
inline QPoint cellCentre(const GridControl *grid, int row, int col)
{
    auto edge = [](int twips) { return int(platform::numbers::roundHalfEven(twips / 15.0)); };
    const int x = (edge(grid->colPos(col)) + edge(grid->colPos(col) + grid->colWidth(col))) / 2;
    const int y = (edge(grid->rowPos(row)) + edge(grid->rowPos(row) + grid->rowHeight(row))) / 2;
    return QPoint(x, y) + QPoint(grid->frameWidth(), grid->frameWidth());
}

// Plays a recorded sequence on the answer grid: digits and letters as typed,
// "kp+" "kp-" "kp*" "kp/" "kp5" keypad keys, "bs", "left", "right", "enter",
// and "click:C" for a click on answer column C.
inline void play(Stage &s, const QString &sequence)
{
    GridControl *grid = s.grid();
    for (const QString &token : sequence.split(' ', Qt::SkipEmptyParts)) {
        if (token.startsWith("click:")) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, cellCentre(grid, s.answer().answerRow(), token.mid(6).toInt()));
        } else if (token.startsWith("kp")) {
            const QChar k = token.at(2);
            const Qt::Key key = k == '+' ? Qt::Key_Plus
                : k == '-'               ? Qt::Key_Minus
                : k == '*'               ? Qt::Key_Asterisk
                : k == '/'               ? Qt::Key_Slash
                                         : Qt::Key(Qt::Key_0 + k.digitValue());
            QTest::keyClick(grid, key, Qt::KeypadModifier);
        } else if (token == "bs") {
            QTest::keyClick(grid, Qt::Key_Backspace);
        } else if (token == "left") {
            QTest::keyClick(grid, Qt::Key_Left);
        } else if (token == "right") {
            QTest::keyClick(grid, Qt::Key_Right);
        } else if (token == "enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            for (QChar c : token)
                QTest::keyClick(grid, c.toLatin1());
        }
    }
}

inline int currentBlocks(const Stage &s)
{
    int n = 0;
    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::CellRange area = s.window->listGeometry().blockArea(q);
        n += s.window->gTumSorular->cellBackground(area.row1, area.col1) == colour(stage::colours::currentBlockBack);
    }
    return n;
}

// The faces and pictures every stage window test draws with.
inline void initStageWindowTest()
{
    registerProgramFonts();
    initPictures();
}

// No window is left open by a test.
inline void checkNoWindowLeftOpen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}
