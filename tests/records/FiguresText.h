#pragma once

#include "records/StageAnalysis.h"

#include <QString>
#include <QStringList>

// "unanswered=0 length=1 digits=0 at=3:1 thinking=2500/1": every count of
// `figures`, and the positions with a wrong digit as position:count, so a
// table row compares them as one string.
inline QString figuresText(const records::MistakeFigures &figures)
{
    QStringList at;
    for (std::size_t i = 0; i < figures.byPosition.size(); ++i)
        if (figures.byPosition[i] != 0)
            at << QString("%1:%2").arg(i + 1).arg(figures.byPosition[i]);
    return QString("unanswered=%1 length=%2 digits=%3 at=%4 thinking=%5/%6")
        .arg(figures.unanswered)
        .arg(figures.wrongLength)
        .arg(figures.wrongDigits)
        .arg(at.join(','))
        .arg(figures.thinkingMsTotal)
        .arg(figures.thinkingCount);
}
