#include "records/RecordsTables.h"

#include "platform/QtValues.h"
#include "records/RecordsReading.h"
#include "skin/WindowKit.h"

namespace records {

namespace {

using skin::text;

// `r`, given in the window's pixels, in those of the part at `part`.
QRect inPart(const platform::PixelRect &r, const platform::PixelRect &part)
{
    return platform::toRect(r).translated(-part.left, -part.top);
}

class PlotTable : public platform::ReadableRows
{
public:
    PlotTable(const RecordsSummary *const &summary, const PlotGeometry &plot, const RecordsScreenLayout &layout)
        : m_summary(summary), m_plot(plot), m_layout(layout)
    {}

    Shape shape() const override { return Shape::Table; }
    QString summary() const override
    {
        return scores().empty() ? QStringLiteral("No stage of this type played yet") : QString();
    }
    int rowCount() const override { return int(scores().size()); }
    int columnCount() const override { return int(plotCaptions.size()); }
    QString columnCaption(int column) const override { return QString::fromLatin1(plotCaptions[std::size_t(column)]); }
    QString text(int row, int column) const override
    {
        const std::vector<ScorePoint> &all = scores();
        if (m_averagesOf != &all || m_averages.size() != all.size()) {
            m_averages = lastTenAverages(all);
            m_averagesOf = &all;
        }
        const std::vector<std::string> texts
            = plotRowTexts(all, std::size_t(row), m_averages[std::size_t(row)], skin::decimalSeparator());
        return column >= 0 && column < int(texts.size()) ? skin::text(texts[std::size_t(column)]) : QString();
    }
    // The stage's point.
    QRect cellRect(int row, int) const override
    {
        const std::vector<ScorePoint> &all = scores();
        const int x = plotX(m_plot, row, std::int64_t(all.size()));
        const int y = plotY(m_plot, all[std::size_t(row)].scoreThousandths);
        return QRect(x - 1, y - 1, 3, 3).translated(-m_layout.plot.left, -m_layout.plot.top);
    }

private:
    const std::vector<ScorePoint> &scores() const { return m_summary->allScores; }

    const RecordsSummary *const &m_summary;
    const PlotGeometry &m_plot;
    const RecordsScreenLayout &m_layout;
    mutable const std::vector<ScorePoint> *m_averagesOf = nullptr;
    mutable std::vector<std::int64_t> m_averages;
};

class MistakesTable : public platform::ReadableRows
{
public:
    MistakesTable(std::function<MistakeChart()> chart, const RecordsScreenLayout &layout)
        : m_chart(std::move(chart)), m_layout(layout)
    {}

    Shape shape() const override { return Shape::Table; }
    QString summary() const override
    {
        QStringList lines;
        for (const std::string &line : m_chart().splitLines)
            lines << skin::text(line);
        return lines.join(". ");
    }
    int rowCount() const override { return int(m_chart().barList.size()); }
    int columnCount() const override { return int(mistakeCaptions.size()); }
    QString columnCaption(int column) const override
    {
        return QString::fromLatin1(mistakeCaptions[std::size_t(column)]);
    }
    QString text(int row, int column) const override
    {
        const MistakeChart::Bar bar = m_chart().barList[std::size_t(row)];
        return QString::number(column == 0 ? bar.position : bar.count);
    }
    QRect cellRect(int row, int) const override
    {
        return inPart(m_chart().barList[std::size_t(row)].column, m_layout.mistakes);
    }

private:
    std::function<MistakeChart()> m_chart;
    const RecordsScreenLayout &m_layout;
};

class ReviewTable : public platform::ReadableRows
{
public:
    ReviewTable(const std::optional<StageHistory> &reviewed, const int &chosen, const RecordsScreenLayout &layout)
        : m_reviewed(reviewed), m_chosen(chosen), m_layout(layout)
    {}

    Shape shape() const override { return Shape::Table; }
    QString summary() const override
    {
        return m_reviewed ? skin::text(reviewCaption(*m_reviewed, skin::decimalSeparator()))
                          : QStringLiteral("No stage to show");
    }
    int rowCount() const override { return m_reviewed ? int(m_reviewed->questions.size()) : 0; }
    int columnCount() const override { return QuestionsTable::columnCount; }
    QString columnCaption(int column) const override { return QString::fromLatin1(QuestionsTable::captions[column]); }
    QString text(int row, int column) const override
    {
        const std::vector<std::string> texts
            = reviewRowTexts(m_reviewed->questions[std::size_t(row)], row + 1, skin::decimalSeparator());
        return column >= 0 && column < int(texts.size()) ? skin::text(texts[std::size_t(column)]) : QString();
    }
    QString description(int row, int column) const override
    {
        if (column != QuestionsTable::Answer)
            return {};
        const QuestionHistory &question = m_reviewed->questions[std::size_t(row)];
        return skin::text(wrongDigitsText(question.product, question.answer));
    }
    std::optional<bool> checked(int row) const override { return m_reviewed->questions[std::size_t(row)].right; }
    // The chosen question is the current row.
    int currentRow() const override { return m_reviewed && m_reviewed->questions.size() > 1 ? m_chosen - 1 : -1; }
    // Where the question stands among the ten shown; nowhere while others show.
    QRect cellRect(int row, int column) const override
    {
        const int count = rowCount();
        for (int shown = 1; shown <= 10; ++shown) {
            if (reviewQuestion(shown, m_chosen, count) != row + 1)
                continue;
            const QuestionsTable table(m_layout.questions, reviewDigits(*m_reviewed));
            return inPart(table.cell(shown, QuestionsTable::Column(column)), m_layout.questions);
        }
        return {};
    }

private:
    const std::optional<StageHistory> &m_reviewed;
    const int &m_chosen;
    const RecordsScreenLayout &m_layout;
};

class KeystrokesTable : public platform::ReadableRows
{
public:
    KeystrokesTable(const std::optional<StageHistory> &reviewed, const int &chosen, const RecordsScreenLayout &layout)
        : m_reviewed(reviewed), m_chosen(chosen), m_layout(layout)
    {}

    Shape shape() const override { return Shape::Table; }
    QString summary() const override
    {
        return question() ? QString("Question %1").arg(m_chosen) : QStringLiteral("No question chosen");
    }
    int rowCount() const override { return question() ? int(question()->keystrokes.size()) : 0; }
    int columnCount() const override { return 3; }
    QString columnCaption(int column) const override
    {
        static const char *const captions[] = {"Stage time", "Key", "Product position"};
        return QString::fromLatin1(captions[column]);
    }
    QString text(int row, int column) const override
    {
        const Keystroke &key = question()->keystrokes[std::size_t(row)];
        if (column == 0) {
            const std::int64_t tenths = (key.ms + 50) / 100;
            return QString("%1%2%3 s").arg(tenths / 10).arg(skin::text(skin::decimalSeparator())).arg(tenths % 10);
        }
        if (column == 1)
            return key.key == stage::QuestionTimes::becameCurrent ? QStringLiteral("became current")
                : key.key == stage::QuestionTimes::erased         ? QStringLiteral("erased")
                                                                  : QString("typed %1").arg(QChar::fromLatin1(key.key));
        if (key.key == stage::QuestionTimes::becameCurrent)
            return {};
        const int position = productPosition(key.cell, m_reviewed->entryDirection, m_reviewed->answerCells(),
                                             int(question()->product.size()));
        return position > 0 ? QString::number(position) : QString("cell %1, outside the product").arg(key.cell);
    }
    // The keystrokes flow as one text in the area.
    QRect cellRect(int, int) const override { return inPart(m_layout.keystrokes, m_layout.keystrokes); }

private:
    const QuestionHistory *question() const
    {
        if (!m_reviewed || m_chosen < 1 || m_chosen > int(m_reviewed->questions.size()))
            return nullptr;
        return &m_reviewed->questions[std::size_t(m_chosen - 1)];
    }

    const std::optional<StageHistory> &m_reviewed;
    const int &m_chosen;
    const RecordsScreenLayout &m_layout;
};

}  // namespace

std::unique_ptr<platform::ReadableRows> keystrokesTable(const std::optional<StageHistory> &reviewed, const int &chosen,
                                                        const RecordsScreenLayout &layout)
{
    return std::make_unique<KeystrokesTable>(reviewed, chosen, layout);
}

std::unique_ptr<platform::ReadableRows> plotTable(const RecordsSummary *const &summary, const PlotGeometry &plot,
                                                  const RecordsScreenLayout &layout)
{
    return std::make_unique<PlotTable>(summary, plot, layout);
}

std::unique_ptr<platform::ReadableRows> mistakesTable(std::function<MistakeChart()> chart,
                                                      const RecordsScreenLayout &layout)
{
    return std::make_unique<MistakesTable>(std::move(chart), layout);
}

std::unique_ptr<platform::ReadableRows> reviewTable(const std::optional<StageHistory> &reviewed, const int &chosen,
                                                    const RecordsScreenLayout &layout)
{
    return std::make_unique<ReviewTable>(reviewed, chosen, layout);
}

}  // namespace records
