#pragma once

#include "stage/QuestionTimes.h"

#include <QString>
#include <QStringList>

// The times a table row names, as text: "q1=8500 f1=6000 f2=- c3=0 k2=..."
// gives each named question's time current (qN), first-digit time (fN, "-"
// for none typed), time it first became current (cN, "-" for never) or
// keystrokes (kN: "key/cell/ms" joined by ",", "-" for none), in the row's
// order, so a row compares as one string.
inline QString questionTimesText(const stage::QuestionTimes &times, const QString &names)
{
    QStringList out;
    for (const QString &item : names.split(' ', Qt::SkipEmptyParts)) {
        const int q = item.mid(1, item.indexOf('=') - 1).toInt();
        if (item.startsWith('k')) {
            QStringList keys;
            for (const stage::QuestionTimes::Keystroke &k : times.keystrokes(q))
                keys << QString("%1/%2/%3").arg(QChar(k.key)).arg(k.cell).arg(k.ms);
            out << QString("k%1=%2").arg(q).arg(keys.isEmpty() ? QString("-") : keys.join(','));
        } else if (item.startsWith('q')) {
            out << QString("q%1=%2").arg(q).arg(times.currentMs(q));
        } else {
            const std::optional<std::int64_t> first
                = item.startsWith('c') ? times.firstCurrentMs(q) : times.firstDigitMs(q);
            out << QString("%1%2=%3").arg(item.at(0)).arg(q).arg(first ? QString::number(*first) : QString("-"));
        }
    }
    return out.join(' ');
}
