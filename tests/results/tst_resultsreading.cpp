// What a screen reader reads of the results: each question of the review.

#include "results/ResultsReading.h"

#include <QTest>

class TestResultsReading : public QObject
{
    Q_OBJECT

private slots:
    void reviewItemText_data();
    void reviewItemText();
};

void TestResultsReading::reviewItemText_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right") << "802735" << "802735" << "Question 3: 887 x 905 = 802735, answer 802735, right";
    QTest::newRow("a wrong digit") << "802735" << "802736" << "Question 3: 887 x 905 = 802735, answer 802736, wrong";
    QTest::newRow("too short") << "802735" << "80" << "Question 3: 887 x 905 = 802735, answer 80, wrong";
    QTest::newRow("no answer") << "802735" << "" << "Question 3: 887 x 905 = 802735, no answer, wrong";
    // A product with a leading zero in the record reads as the review shows it.
    QTest::newRow("product as shown") << "0802735" << "802735"
                                      << "Question 3: 887 x 905 = 802735, answer 802735, wrong";
}

// Guards a review item without the product or the answer, or with a verdict
// other than the tick's (right exactly when the answer is the product as text).
void TestResultsReading::reviewItemText()
{
    QFETCH(QString, product);
    QFETCH(QString, cleaned);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(
                 results::reviewItemText(3, "887", "905", product.toStdString(), cleaned.toStdString())),
             expected);
}

QTEST_APPLESS_MAIN(TestResultsReading)
#include "tst_resultsreading.moc"
