#include "skin/modMsgBox.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTest>

#include <functional>

namespace {

// A window with a box of its own, as the stage has it.
struct Host
{
    Host()
    {
        window.setObjectName("host");
        window.resize(300, 200);
        window.show();
        request.instanceWindow = &window;
        request.ownerWindow = &window;
        request.style = 36;
        request.autoPressEnabled = true;
        request.autoPressTicks = 5;
        request.tickInterval = 1000;
        request.autoPressButton = 7;
        request.tickCount = 0;
        request.caption = "KALVORET";
        request.text = "Do you want to go back?";
    }
    ~Host() { window.close(); }

    // Shows the box; `whileOpen` runs inside the box's own loop, with the
    // box, as soon as that loop runs.
    int ask(std::function<void(QMessageBox *)> whileOpen) { return askWith(request, std::move(whileOpen)); }
    // The same for another request, such as the program's own.
    int askWith(modMsgBox::MessageBoxRequest &asked, std::function<void(QMessageBox *)> whileOpen)
    {
        QTimer::singleShot(0, &window, [whileOpen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            whileOpen(box);
        });
        return box.exec(asked);
    }

    QWidget window;
    modMsgBox::MessageBox box;
    modMsgBox::MessageBoxRequest request;
};

}  // namespace

class TestMsgBox : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void theBox_data();
    void theBox();
    void userAnswers_data();
    void userAnswers();
    void automaticAnswer_data();
    void automaticAnswer();
    void automaticAnswerInRealTime();
    void theHostsTimersKeepTicking();
    void newQuestionStartsAfresh();
    void nextAnswerOnce();
};

void TestMsgBox::cleanup()
{
    QLocale::setDefault(QLocale::c());
    QVERIFY(!modMsgBox::messageBoxWindow);
    QVERIFY(!QApplication::activeModalWidget());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TestMsgBox::theBox_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << "en";
    QTest::newRow("German") << "de";
    QTest::newRow("Turkish") << "tr";
}

// Guards the box itself in any language: the buttons read exactly "Yes" and
// "No" also with Qt's translations of another language loaded, the
// question icon, Yes the default, the caption and the text, modal, and
// messageBoxWindow naming it while it is open.
void TestMsgBox::theBox()
{
    QFETCH(QString, language);
    const QLocale locale(language);
    QLocale::setDefault(locale);
    QTranslator translator;
    const bool translated = translator.load(locale, "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (translated)
        QCoreApplication::installTranslator(&translator);
    if (language != "en")
        QVERIFY(!translated || QCoreApplication::translate("QPlatformTheme", "&Yes") != "&Yes");

    Host host;
    QStringList texts;
    const int result = host.ask([&](QMessageBox *box) {
        QCOMPARE(modMsgBox::messageBoxWindow.data(), box);
        QCOMPARE(box->windowTitle(), QString("KALVORET"));
        QCOMPARE(box->text(), QString("Do you want to go back?"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QVERIFY(box->isModal());
        QCOMPARE(box->parentWidget(), &host.window);
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        box->button(QMessageBox::No)->click();
    });
    QCoreApplication::removeTranslator(&translator);
    texts.sort();
    QCOMPARE(texts, QStringList({"No", "Yes"}));
    QCOMPARE(result, 7);
}

void TestMsgBox::userAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("style");  // added to Yes/No with the question icon
    QTest::addColumn<int>("result");
    QTest::newRow("Yes clicked") << "yes" << 0 << 6;
    QTest::newRow("No clicked") << "no" << 0 << 7;
    QTest::newRow("Enter: the default") << "enter" << 0 << 6;
    QTest::newRow("Escape") << "escape" << 0 << 7;
    QTest::newRow("Enter with No the default") << "enter" << modMsgBox::styleSecondButtonDefault << 7;
    QTest::newRow("Yes clicked with No the default") << "yes" << modMsgBox::styleSecondButtonDefault << 6;
}

// Guards the answers: 6 for Yes, 7 for No, Enter presses the default (Yes
// unless the style makes it No), and the
// host's timer armed with the request's interval while the box is open and
// stopped once it has closed.
void TestMsgBox::userAnswers()
{
    QFETCH(QString, how);
    QFETCH(int, style);
    QFETCH(int, result);
    Host host;
    host.request.style |= style;
    host.request.tickInterval = 700;
    bool armed = false;
    const int answer = host.ask([&](QMessageBox *box) {
        armed = host.box.tickTimer().isActive() && host.box.tickTimer().interval() == 700;
        if (how == "yes")
            box->button(QMessageBox::Yes)->click();
        else if (how == "no")
            box->button(QMessageBox::No)->click();
        else
            QTest::keyClick(box, how == "enter" ? Qt::Key_Return : Qt::Key_Escape);
    });
    QVERIFY(armed);
    QCOMPARE(answer, result);
    QVERIFY(!host.box.tickTimer().isActive());
    QCOMPARE(host.request.tickCount, 0);
}

void TestMsgBox::automaticAnswer_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("answeredAt");  // 0: never
    QTest::newRow("5 ticks") << 5 << 5;
    QTest::newRow("3 ticks") << 3 << 3;
    QTest::newRow("1 tick") << 1 << 1;
    QTest::newRow("0 ticks: waits") << 0 << 0;
    QTest::newRow("-1 ticks: waits") << -1 << 0;
}

// Guards the automatic answer driven tick by tick: the box stays open until
// the autoPressTicks-th tick and then closes with No, the timer stopped and
// messageBoxWindow cleared (the count starting from 0 for every box); with 0 or fewer ticks it never answers itself,
// and the user's Yes stands.
void TestMsgBox::automaticAnswer()
{
    QFETCH(int, ticks);
    QFETCH(int, answeredAt);
    Host host;
    host.request.autoPressTicks = ticks;
    host.request.tickCount = 2;  // left from an earlier box: counting starts afresh
    int closedAt = 0;
    const int answer = host.ask([&](QMessageBox *box) {
        for (int tick = 1; tick <= 12 && box->isVisible(); ++tick) {
            host.box.tick();
            if (!box->isVisible()) {
                closedAt = tick;
                QVERIFY(!host.box.tickTimer().isActive());
                QVERIFY(!modMsgBox::messageBoxWindow);
            } else {
                QVERIFY(host.box.tickTimer().isActive());
            }
        }
        if (box->isVisible())
            box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(closedAt, answeredAt);
    QCOMPARE(answer, answeredAt ? 7 : 6);
}

// Guards the real path: the host's timer ticking in real time makes the box
// answer No by itself after autoPressTicks intervals.
void TestMsgBox::automaticAnswerInRealTime()
{
    Host host;
    host.request.autoPressTicks = 3;
    host.request.tickInterval = 40;
    QElapsedTimer shown;
    shown.start();
    const int answer = host.box.exec(host.request);
    QCOMPARE(answer, 7);
    QVERIFY(shown.elapsed() >= 3 * 40 - 5);
    QCOMPARE(host.request.tickCount, 3);
    QVERIFY(!modMsgBox::messageBoxWindow);
}

// Guards the box's own loop: the caller's other timers keep ticking while
// it is open.
void TestMsgBox::theHostsTimersKeepTicking()
{
    Host host;
    QTimer clock;
    clock.setInterval(10);
    int ticks = 0;
    connect(&clock, &QTimer::timeout, [&] { ++ticks; });
    clock.start();
    host.ask([&](QMessageBox *box) {
        QTRY_VERIFY(ticks >= 3);
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(ticks >= 3);
}

// Guards newQuestion keeping what an earlier question changed in the
// program's request: after CLEAR's question (No the default) every later
// question would keep No as its default, and an automatic answer armed once
// would stay armed for the next box.
void TestMsgBox::newQuestionStartsAfresh()
{
    Host host;
    QWidget records;
    modMsgBox::MessageBoxRequest &clear = modMsgBox::newQuestion(records, "Delete the whole history?");
    clear.style |= modMsgBox::styleSecondButtonDefault;
    clear.autoPressEnabled = true;
    clear.autoPressTicks = 3;
    clear.tickInterval = 40;
    clear.autoPressButton = modMsgBox::idYes;
    clear.tickCount = 2;
    modMsgBox::messageBoxWindow = &records;

    modMsgBox::MessageBoxRequest &next = modMsgBox::newQuestion(host.window, "Do you want to go back?");
    QCOMPARE(&next, &modMsgBox::messageBoxRequest);
    QVERIFY(!modMsgBox::messageBoxWindow);
    QCOMPARE(next.instanceWindow, &host.window);
    QCOMPARE(next.ownerWindow, &host.window);
    QCOMPARE(next.style, modMsgBox::styleYesNo | modMsgBox::styleQuestionIcon);
    QCOMPARE(next.autoPressEnabled, false);
    QCOMPARE(next.autoPressTicks, 0);
    QCOMPARE(next.tickInterval, 1000);
    QCOMPARE(next.autoPressButton, modMsgBox::idNo);
    QCOMPARE(next.tickCount, 0);
    QCOMPARE(next.caption, QString("KALVORET"));
    QCOMPARE(next.text, QString("Do you want to go back?"));

    const int answer = host.askWith(next, [](QMessageBox *box) {
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(answer, modMsgBox::idYes);
}

// Guards the tests' hook: the set answer comes back without a box shown,
// whichever object asks, and only once; the box after it is shown again.
void TestMsgBox::nextAnswerOnce()
{
    Host host;
    modMsgBox::MessageBox::setNextAnswer(modMsgBox::idYes);
    int opened = 0;
    QTimer::singleShot(0, &host.window, [&] { opened += QApplication::activeModalWidget() != nullptr; });
    QCOMPARE(modMsgBox::showMessageBox(host.request), modMsgBox::idYes);
    QCOMPARE(opened, 0);
    QVERIFY(!modMsgBox::messageBoxWindow);

    const int answer = host.ask([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    QCOMPARE(answer, modMsgBox::idNo);
}

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
