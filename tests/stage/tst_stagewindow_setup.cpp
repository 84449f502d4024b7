// The stage window's set-up and layout: the question list and answer grid
// built, the composition, the drawn buttons, START and the owner window.
#include "StageWindowTest.h"

class TestStageWindowSetup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void questionListOnTheGrid_data();
    void questionListOnTheGrid();
    void answerGridOnTheGrid_data();
    void answerGridOnTheGrid();
    void firstActivationSelectsQuestionOne();
    void composition_data();
    void composition();
    void minimisedWithItsOwner();
    void startOpensTheStage();
    void drawnButtons();
};

void TestStageWindowSetup::initTestCase()
{
    initStageWindowTest();
}

void TestStageWindowSetup::cleanup()
{
    checkNoWindowLeftOpen();
}

void TestStageWindowSetup::questionListOnTheGrid_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("listWidth");
    QTest::newRow("N=3, two bands of 5") << 3 << 15 << 26 << 512;
    QTest::newRow("N=8, two bands of 5") << 8 << 15 << 26 << 965;
    QTest::newRow("N=9, bands of 4, 4, 2") << 9 << 22 << 21 << 845;
    QTest::newRow("N=10, bands of 4, 4, 2") << 10 << 22 << 21 << 917;
}

// Guards the list the set-up builds on the real grid: its shape, the
// operands from the stage record, the sign, the block colours and frame
// lines, the question numbers as user data over each block and nowhere else,
// and questionListWidth from the grid's own column widths.
void TestStageWindowSetup::questionListOnTheGrid()
{
    QFETCH(int, n);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, listWidth);
    Stage s(n, 1, true);
    const GridControl *g = s.window->gTumSorular;
    const stage::QuestionListGeometry &list = s.window->listGeometry();

    QCOMPARE(g->rowCount(), rows);
    QCOMPARE(g->colCount(), cols);
    int twips = 0;
    for (int c = 0; c < cols; ++c)
        twips += g->colWidth(c);
    QCOMPARE(int(platform::numbers::roundHalfEven(twips / 15.0)), listWidth);
    QCOMPARE(s.window->listGeometry().width(), listWidth);
    int height = 0;
    for (int r = 0; r < rows; ++r)
        height += g->rowHeight(r);
    QCOMPARE(height / 15, n <= 8 ? 191 : 291);
    QCOMPARE(s.window->session().questionsPerBand(), n <= 8 ? 5 : 4);

    for (int q = 1; q <= stage::questionCount; ++q) {
        const platform::XmlElement soru
            = s.window->session().stageQuestionsElement().selectChild(stage::questionElementName(q));
        const int band = (q - 1) / s.window->session().questionsPerBand();
        const int k = (q - 1) % s.window->session().questionsPerBand();
        const int r0 = 7 * band + 1;
        const int x0 = 5 * k;
        QCOMPARE(g->text(r0 + 1, x0 + 3).toStdString(), soru.attribute("sayi_1"));
        QCOMPARE(g->text(r0 + 2, x0 + 3).toStdString(), soru.attribute("sayi_2"));
        QCOMPARE(int(soru.attribute("sayi_1").size()), n);
        QCOMPARE(g->text(r0 + 2, x0 + 2), QString("x"));
        QCOMPARE(g->cellAlignment(r0 + 2, x0 + 2), std::optional<int>(5));
        QCOMPARE(g->cellBackground(r0, x0 + 1), std::optional<QColor>(colour(0xD7E5F8)));
        QCOMPARE(g->cellBackground(r0 + 4, x0 + 2), std::optional<QColor>(colour(0x83ABE3)));
        QCOMPARE(g->cellBackground(r0 + 4, x0 + 3), std::optional<QColor>(colour(0x83ABE3)));
        // Dark frame inside, light line outside it, and the rule.
        QCOMPARE(g->cellBorder(r0 + 2, x0 + 1, GridControl::Left), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(r0 + 2, x0, GridControl::Right), (GridControl::BorderLine{1, colour(0xE0E0E0)}));
        QCOMPARE(g->cellBorder(r0 + 5, x0 + 3, GridControl::Bottom), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(g->cellBorder(r0 + 3, x0 + 3, GridControl::Top), (GridControl::BorderLine{1, colour(0x808080)}));
        QCOMPARE(s.cevap(q), std::string());
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            QCOMPARE(g->cellData(r, c), list.questionAt(r, c));
    }
    QCOMPARE(s.window->session().stageQuestionsElement().attribute("etapSuresi"),
             std::to_string(s.window->session().stageTimeLimit()));
    QCOMPARE(s.window->session().stageTimeLimit(), stage::stageTimeLimitFor(n));
    QCOMPARE(currentBlocks(s), 0);  // no question is current before the first activation
}

void TestStageWindowSetup::answerGridOnTheGrid_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("settingsWidth");
    QTest::addColumn<int>("gridWidth");
    QTest::addColumn<int>("gridHeight");
    for (int width : {1024, 1280}) {
        const QByteArray w = QByteArray::number(width);
        QTest::newRow("stacked, N=3, " + w) << 1 << 3 << width << 218 << 128;
        QTest::newRow("stacked, N=8, " + w) << 1 << 8 << width << 558 << 128;
        QTest::newRow("stacked, N=9, " + w) << 1 << 9 << width << 626 << 128;
        QTest::newRow("stacked, N=10, " + w) << 1 << 10 << width << (width == 1024 ? 654 : 694) << 128;
    }
    QTest::newRow("one line, N=3, 1280") << 2 << 3 << 1280 << 490 << 48;
    QTest::newRow("one line, N=3, 1024: only column 9 narrow") << 2 << 3 << 1024 << 478 << 48;
    QTest::newRow("one line, N=8, 1280") << 2 << 8 << 1280 << 1170 << 48;
    QTest::newRow("one line, N=8, 1024") << 2 << 8 << 1024 << 954 << 48;
    QTest::newRow("one line, N=9 from an edited file, 1280") << 2 << 9 << 1280 << 1306 << 48;
    QTest::newRow("one line, N=9 from an edited file, 1024") << 2 << 9 << 1024 << 1042 << 48;
    QTest::newRow("one line, N=10 from an edited file, 1280") << 2 << 10 << 1280 << 1442 << 48;
    QTest::newRow("one line, N=10 from an edited file, 1024") << 2 << 10 << 1024 << 1130 << 48;
}

// Guards the answer grid on the real grid in both formats and both window
// widths: its shape and sizes (the narrow columns of format 2 below 1280
// pixels, the answer's own columns of format 1 narrowed for BACK and FINISH
// on 1024, never the operands'), "x" and "=", the rule, the answer cells'
// colour, and the mark and option boxes made for it.
void TestStageWindowSetup::answerGridOnTheGrid()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(int, settingsWidth);
    QFETCH(int, gridWidth);
    QFETCH(int, gridHeight);
    Stage s(n, format, true, settingsWidth);
    const GridControl *g = s.grid();

    QCOMPARE(g->rowCount(), format == 1 ? 7 : 3);
    QCOMPARE(g->colCount(), format == 1 ? 2 * n + 2 : 4 * n + 4);
    int twips = 0;
    for (int c = 0; c < g->colCount(); ++c)
        twips += g->colWidth(c);
    QCOMPARE(int(platform::numbers::roundHalfEven(twips / 15.0 + 2)), gridWidth);
    QCOMPARE(s.window->answerGeometry().width(), gridWidth);
    QCOMPARE(s.window->answerGeometry().height(), gridHeight);
    QCOMPARE(g->fontSize(), 22.0);
    QCOMPARE(g->colWidth(0), 90);
    QCOMPARE(g->colWidth(g->colCount() - 1), 90);

    const QColor answerBack = colour(0xC5D6ED);
    if (format == 1) {
        QCOMPARE(g->text(2, 1), QString("x"));
        // The operands' columns, under the guide marks, keep their 34 pixels.
        for (int c = n + 1; c <= 2 * n; ++c)
            QCOMPARE(g->colWidth(c), 510);
        for (int c = 1; c <= 2 * n; ++c) {
            QCOMPARE(g->cellBorder(4, c, GridControl::Top).width, 1);
            QCOMPARE(g->cellBackground(5, c), std::optional<QColor>(answerBack));
        }
        QVERIFY(s.window->pOpt.empty());
    } else {
        QCOMPARE(g->text(1, n + 1), QString("x"));
        QCOMPARE(g->cellTextColour(1, n + 1), std::optional<QColor>(colour(0xFF0000)));
        QCOMPARE(g->text(1, 2 * n + 2), QString("="));
        for (int c = 2 * n + 3; c <= 4 * n + 2; ++c)
            QCOMPARE(g->cellBackground(1, c), std::optional<QColor>(answerBack));
        QCOMPARE(int(s.window->pOpt.size()), 2 * n);
        for (platform::PictureBox *circle : s.window->pOpt)
            QVERIFY(circle->isHidden());
        const bool narrow = settingsWidth < 1280;
        QCOMPARE(g->colWidth(9), narrow ? 330 : 510);
    }
    QCOMPARE(int(s.window->pIsaret.size()), n);
    for (int i = 0; i < n; ++i)
        QCOMPARE(s.window->pIsaret[std::size_t(i)]->objectName(), QString("pIsaret(%1)").arg(i));
}

// Guards the first activation: question 1 current in the list and in the
// answer grid with the cursor where typing starts, the countdown started,
// the answer grid holding the keyboard with its editor open.
void TestStageWindowSetup::firstActivationSelectsQuestionOne()
{
    Stage s(4, 1, true);
    QVERIFY(s.window->session().firstActivation());
    QVERIFY(s.show());
    QVERIFY(!s.window->session().firstActivation());
    QCOMPARE(s.window->session().currentQuestion(), 1);
    QCOMPARE(currentBlocks(s), 1);
    const platform::XmlElement soru = s.window->session().stageQuestionsElement().selectChild("Soru_1");
    QString operand1;
    for (int c = 5; c <= 8; ++c)
        operand1 += s.grid()->text(1, c);
    QCOMPARE(operand1.toStdString(), soru.attribute("sayi_1"));
    QCOMPARE(s.grid()->currentCol(), 8);
    QVERIFY(s.window->trmConcentration.isActive());
    QCOMPARE(s.window->trmConcentration.timerType(), Qt::PreciseTimer);
    QCOMPARE(s.window->trmConcentration.interval(), stage::nextLookMilliseconds(0.0, 3));
    QVERIFY(s.window->picConcentration->isVisible());
    QCOMPARE(QApplication::focusWidget(), s.grid());
    QVERIFY(s.grid()->isEditing());
    // A second activation changes nothing.
    s.window->activateWindow();
    QCOMPARE(currentBlocks(s), 1);
}

void TestStageWindowSetup::composition_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("settingsWidth");
    QTest::newRow("stacked, N=8, 1280") << 1 << 8 << 1280;
    QTest::newRow("stacked, N=10, 1024") << 1 << 10 << 1024;
    QTest::newRow("stacked, N=9, 1024") << 1 << 9 << 1024;
    QTest::newRow("one line, N=3, 1024") << 2 << 3 << 1024;
    QTest::newRow("one line, N=8, 1280") << 2 << 8 << 1280;
}

// Guards layoutStageScreen on the real window: the controls where the layout
// puts them, nothing over the window's outline (BACK and FINISH beside the
// widest panels on 1024), the clock plate's caps copied at their places, the
// titles, and the control frame's rings around the list and the answer panel.
void TestStageWindowSetup::composition()
{
    QFETCH(int, format);
    QFETCH(int, n);
    QFETCH(int, settingsWidth);
    Stage s(n, format, true, settingsWidth);
    QVERIFY(s.show());
    frmMentalMultiplication_Main *w = s.window;
    const int W = w->width();
    const int H = w->height();
    QCOMPARE(QSize(W, H), QSize(settingsWidth, 775));
    const stage::StageScreenLayout l
        = stage::layoutStageScreen(W, H, format, w->listGeometry().width(), w->listGeometry().height(),
                                   w->answerGeometry().width(), w->answerGeometry().height());
    auto rect = [](const platform::PixelRect &r) { return QRect(r.left, r.top, r.width, r.height); };
    QCOMPARE(w->picTime->geometry(), rect(l.picTime));
    QCOMPARE(w->gTumSorular->geometry(), rect(l.gTumSorular));
    QCOMPARE(w->pSoruAlt->geometry(), rect(l.pSoruAlt));
    QCOMPARE(w->btnBack->geometry(), rect(l.btnBack));
    QCOMPARE(w->btnFinish->geometry(), rect(l.btnFinish));
    QCOMPARE(w->picConcentration->geometry(), QRect(20, 90, W - 40, H - 120));
    QCOMPARE(w->btnCancel->geometry(), QRect((W - 40 - 150) / 2, H - 120 - 80, 150, 50));
    QVERIFY(w->btnBack->isVisible() && w->btnFinish->isVisible() && w->btnCancel->isVisible());
    QCOMPARE(w->gSoru->geometry(), QRect(4, 50, w->answerGeometry().width(), w->answerGeometry().height()));
    QCOMPARE(w->pIsaret[0]->geometry().top(), 10);
    QVERIFY(w->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(outlineShows(w->grab().toImage(), {60, H - 41}, 60));

    const QImage image = w->persistentImage();
    const QImage &atlasImage = skin::pSablon(1.0);
    auto samePiece = [&](const atlas::Rect &piece, int x, int y) {
        for (int dy = 0; dy < piece.h; ++dy)
            for (int dx = 0; dx < piece.w; ++dx)
                if (pixel(image, x + dx, y + dy) != pixel(atlasImage, piece.x + dx, piece.y + dy))
                    return false;
        return true;
    };
    QVERIFY(samePiece(atlas::clockPlateLeftCap, l.clockPlateLeftCap, 26));
    QVERIFY(samePiece(atlas::clockPlateRightCap, l.clockPlateRightCap, 26));
    // The plate's middle shows below the clock box: rows 81 and 82.
    QCOMPARE(pixel(image, W / 2 + 140, 81), pixel(atlasImage, 545, 97 + 55));
    QCOMPARE(pixel(image, W / 2 + 140, 82), pixel(atlasImage, 545, 97 + 56));

    // The titles: navy from x = 210, red ending at W - 70.
    auto columnsWith = [&](QRgb c, int top, int bottom) {
        int first = W, last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < W; ++x)
                if (pixel(image, x, y) == c) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return std::pair(first, last);
    };
    const auto navy = columnsWith(qRgb(0, 0, 0x80), 2, 26);
    QVERIFY(navy.first >= 210 && navy.first <= 214);
    const auto red = columnsWith(qRgb(0xFF, 0, 0), 5, 26);
    QVERIFY(red.second < W - 70 && red.second >= W - 74);

    // The control frame's rings, darkest outside at the top and left.
    for (QWidget *control : {static_cast<QWidget *>(w->gTumSorular), static_cast<QWidget *>(w->pSoruAlt)}) {
        const QRect g = control->geometry();
        const int midX = g.left() + g.width() / 2;
        const int midY = g.top() + g.height() / 2;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(pixel(image, midX, g.top() - 4 + i), colour(atlas::frameTopRowColours[i]).rgb());
            QCOMPARE(pixel(image, g.left() - 4 + i, midY), colour(atlas::frameLeftColumnColours[i]).rgb());
            QCOMPARE(pixel(image, g.right() + 1 + i, midY), colour(atlas::frameRightColumnColours[i]).rgb());
            QCOMPARE(pixel(image, midX, g.bottom() + 1 + i), colour(atlas::frameBottomRowColours[i]).rgb());
        }
    }
    w->hide();
}

// Guards the stage following its owner: hidden when it is minimised, shown
// again when it comes back, and its clock running all the while. (Which
// window gets the keyboard then is up to the window system; the Xvfb test
// covers activation.)
void TestStageWindowSetup::minimisedWithItsOwner()
{
    Stage s(3, 1, true);
    s.owner.show();
    QVERIFY(s.start());
    s.owner.showMinimized();
    QVERIFY(!s.window->isVisible());
    QVERIFY(s.window->trmSure.isActive());
    s.clock.advance(1500);
    s.window->stageClockTick();
    s.owner.showNormal();
    QTRY_VERIFY(s.window->isVisible());
    QCOMPARE(s.window->session().clocks().elapsedSeconds(), 1.5);
    s.window->hide();
    s.owner.close();
}

// Guards START: the stage window made, loaded and placed over the settings
// window 25 pixels down, owned by it, out of the taskbar and active; a
// second START puts it back in place without new questions.
void TestStageWindowSetup::startOpensTheStage()
{
    QTemporaryDir dir;
    const std::filesystem::path settingsPath = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    {
        std::ofstream file(settingsPath);
        file << "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\"><MentalMultiplication "
                "set01=\"1\" set02=\"2\" set03=\"2\" set04=\"0\" set05=\"3\"/></Ayarlar>\n";
    }
    FakeMonotonicClock clock;
    auto settingsWindow = std::make_unique<frmMain>(settingsPath, QGuiApplication::primaryScreen());
    settingsWindow->flow().setStageSeams(clock, fixedDraws());
    QVERIFY(settingsWindow->load());
    settingsWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(settingsWindow.get()));
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);

    frmMentalMultiplication_Main *stageWindow = settingsWindow->flow().stageWindow();
    QVERIFY(stageWindow);
    QCOMPARE(stageWindow->objectName(), QString("frmMentalMultiplication_Main"));
    QCOMPARE(stageWindow->parentWidget(), settingsWindow.get());
    QVERIFY(stageWindow->isWindow());
    QVERIFY((stageWindow->windowFlags() & Qt::Tool) == Qt::Tool);
    QVERIFY(stageWindow->windowFlags() & Qt::FramelessWindowHint);
    const QRect settingsPlace = settingsWindow->geometry();
    QCOMPARE(stageWindow->geometry(), settingsPlace.adjusted(0, 25, 0, 0));
    QTRY_COMPARE(QApplication::activeWindow(), stageWindow);
    QCOMPARE(stageWindow->session().currentQuestion(), 1);
    QCOMPARE(stageWindow->session().digitCount(), 5);
    QCOMPARE(stageWindow->session().questionFormat(), 2);
    QVERIFY(!stageWindow->session().rightToLeftEntry());
    QCOMPARE(stageWindow->session().concentrationSeconds(), 3);
    QCOMPARE(settingsWindow->flow().stageOpen(), 1);

    const std::string firstOperand
        = stageWindow->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1");
    QTest::mouseClick(settingsWindow->btnStart, Qt::LeftButton);
    QCOMPARE(settingsWindow->flow().stageWindow(), stageWindow);
    QCOMPARE(stageWindow->session().stageQuestionsElement().selectChild("Soru_1").attribute("sayi_1"), firstOperand);
    QVERIFY(stageWindow->isVisible());
    settingsWindow.reset();
}

// Guards the stage's drawn buttons: BACK and FINISH on the stage and CANCEL
// on the countdown panel, each in the normal look from the atlas, the hand
// pointer while hot on BACK and FINISH and the arrow on CANCEL, and none of
// them taking the focus from the answer grid.
void TestStageWindowSetup::drawnButtons()
{
    Stage s(3, 1, true);
    QVERIFY(s.show());
    const QImage &atlasImage = skin::pSablon(1.0);
    const struct
    {
        skin::DrawnButton *button;
        QString caption;
        QWidget *parent;
        bool hand;
    } buttons[] = {{s.window->btnBack, "BACK", s.window, true},
                   {s.window->btnFinish, "FINISH", s.window, true},
                   {s.window->btnCancel, "CANCEL", s.window->picConcentration, false}};
    for (const auto &b : buttons) {
        QCOMPARE(b.button->caption(), b.caption);
        QCOMPARE(b.button->parentWidget(), b.parent);
        QCOMPARE(b.button->size(), QSize(150, 50));
        QCOMPARE(b.button->focusPolicy(), Qt::NoFocus);
        const QImage image = b.button->persistentImage();
        QCOMPARE(pixel(image, 3, 3), pixel(atlasImage, 68 + 3, 593 + 3));
        QCOMPARE(pixel(image, 147, 46), pixel(atlasImage, 228 + 17, 593 + 46));
        b.button->buttonMouseMove(Qt::NoButton, 75, 25);
        QCOMPARE(b.button->hot(), 1);
        QCOMPARE(b.button->cursor().shape(), b.hand ? Qt::BitmapCursor : Qt::ArrowCursor);
        b.button->buttonMouseMove(Qt::NoButton, 0, 25);
        QCOMPARE(b.button->hot(), 0);
    }
    QCOMPARE(QApplication::focusWidget(), s.grid());
    s.window->hide();
}

QTEST_MAIN(TestStageWindowSetup)
#include "tst_stagewindow_setup.moc"
