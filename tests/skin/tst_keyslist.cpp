// The list of keys as the manual page and README give it: the same rows as
// the window F1 opens (keyshelp::rows).

#include "skin/KeysHelp.h"
#include "stage/LeavingStage.h"

#include <QTest>

#include <algorithm>

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString sourceFile(const QString &path)
{
    QFile file(QStringLiteral(KALVORET_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestKeysList : public QObject
{
    Q_OBJECT

private slots:
    void documentsListEveryKey_data();
    void documentsListEveryKey();
    void enterSaysWhenTheQuestionAnswersItself();
};

void TestKeysList::documentsListEveryKey_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("manual page") << "packaging/kalvoret.1.in";
    QTest::newRow("README") << "README.md";
}

// Guards a manual page or README whose keys differ from the list F1 shows:
// a key left out, its action worded otherwise, or put under another window.
void TestKeysList::documentsListEveryKey()
{
    QFETCH(QString, path);
    QString document = sourceFile(path);
    QVERIFY2(!document.isEmpty(), qPrintable(path));
    const bool manual = path.endsWith(".1.in");
    if (manual)
        document.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QVERIFY(document.contains(QStringLiteral("F1 on any window lists these keys.")));
    // Each row after the one before it, so the order is the window's too.
    qsizetype at = 0;
    for (const keyshelp::Row &r : keyshelp::rows) {
        const QString entry = manual ? QString(".B %1\n%2\n").arg(text(r.keys), text(r.action))
                                     : QString("| %1 | `%2` | %3 |\n").arg(text(r.where), text(r.keys), text(r.action));
        const qsizetype found = document.indexOf(entry, at);
        QVERIFY2(found >= 0, qPrintable(path + ": " + entry));
        if (manual) {
            // The window is the subsection the entry stands in.
            const qsizetype section = document.lastIndexOf(QStringLiteral("\n.SS "), found);
            QVERIFY(section >= 0);
            QCOMPARE(document.mid(section + 5, document.indexOf('\n', section + 1) - section - 5), text(r.where));
        }
        at = found + entry.size();
    }
}

// Guards the list telling a player that Enter's finish question waits for
// them, or naming another wait than the one the stage keeps: the question
// answers No by itself after the stage's longest wait.
void TestKeysList::enterSaysWhenTheQuestionAnswersItself()
{
    const auto enter = std::find_if(keyshelp::rows.begin(), keyshelp::rows.end(),
                                    [](const keyshelp::Row &r) { return r.where == "Stage" && r.keys == "Enter"; });
    QVERIFY(enter != keyshelp::rows.end());
    const int longestWait = stage::autoPressTicks(120, 0.0);
    QVERIFY2(text(enter->action).contains(QStringLiteral("No by itself after %1 s").arg(longestWait)),
             qPrintable(text(enter->action)));
}

QTEST_APPLESS_MAIN(TestKeysList)
#include "tst_keyslist.moc"
