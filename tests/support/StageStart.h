#pragma once

#include "app/frmMain.h"
#include "stage/frmMentalMultiplication_Main.h"
#include "support/FakeMonotonicClock.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// START clicked on the settings window as a user clicks it, then the
// concentration countdown run out on `clock`: the stage window, active, with
// its stage clock running; null when it got no further.
inline QPointer<frmMentalMultiplication_Main> startStage(frmMain &settings, FakeMonotonicClock &clock,
                                                         int concentrationSeconds)
{
    QTest::mouseClick(settings.btnStart, Qt::LeftButton);
    QPointer<frmMentalMultiplication_Main> stage = settings.flow().stageWindow();
    if (!stage || !waitForKeyboard(stage.data()))
        return nullptr;
    clock.advance(concentrationSeconds * 1000);
    if (!QTest::qWaitFor([&] { return stage && !stage->picConcentration->isVisible(); }))
        return nullptr;
    return stage;
}
