#include "stage/modMain.h"

#include <QTest>

#include <random>
#include <stdexcept>
#include <string>

namespace {

__extension__ using u128 = unsigned __int128;

u128 toNumber(const std::string &digits)
{
    u128 value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

std::string toDigits(u128 value)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return digits;
}

// What the product must look like: the exact product, padded on the left to
// 2n - 1 digits, n being the longer input's length.
std::string expectedProduct(const std::string &a, const std::string &b)
{
    const size_t n = std::max(a.size(), b.size());
    std::string digits = toDigits(toNumber(a) * toNumber(b));
    if (digits.size() < 2 * n - 1)
        digits.insert(0, 2 * n - 1 - digits.size(), '0');
    return digits;
}

}  // namespace

class TestMultiply : public QObject
{
    Q_OBJECT

private slots:
    void workedCases_data();
    void workedCases();
    void agreesWithIntegerProduct_data();
    void agreesWithIntegerProduct();
    void rejectsNonDigits();
};

void TestMultiply::workedCases_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("product");

    QTest::newRow("carry into the middle column") << "12"
                                                  << "34"
                                                  << "408";
    QTest::newRow("final carry becomes the first digit") << "99"
                                                         << "99"
                                                         << "9801";
    QTest::newRow("short first operand keeps leading zeros") << "1"
                                                             << "123"
                                                             << "00123";
    QTest::newRow("short second operand gives the same") << "123"
                                                         << "1"
                                                         << "00123";
    QTest::newRow("one column with a carry") << "7"
                                             << "8"
                                             << "56";
    QTest::newRow("equal lengths, 2n - 1 digits") << "25"
                                                  << "04"
                                                  << "100";
    QTest::newRow("2n digits from the final carry") << "999"
                                                    << "999"
                                                    << "998001";
    QTest::newRow("leading zero of an input counts in n") << "05"
                                                          << "3"
                                                          << "015";
    QTest::newRow("zero times zero") << "0"
                                     << "0"
                                     << "0";
    QTest::newRow("two empty inputs") << ""
                                      << ""
                                      << "";
    QTest::newRow("one empty input counts as zeros") << ""
                                                     << "12"
                                                     << "000";
    QTest::newRow("largest ten-digit operands") << "9999999999"
                                                << "9999999999"
                                                << "99999999980000000001";
    QTest::newRow("twenty-digit product from a running product") << "9876543210"
                                                                 << "1234567891"
                                                                 << "12193263121140070110";
}

// Guards the column sums, the carries and the padding rule on hand-worked cases.
void TestMultiply::workedCases()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, product);
    QCOMPARE(QString::fromStdString(modMain::multiplyDigitStrings(first.toStdString(), second.toStdString())), product);
}

void TestMultiply::agreesWithIntegerProduct_data()
{
    QTest::addColumn<int>("firstLength");
    QTest::addColumn<int>("secondLength");
    for (int a = 1; a <= 10; ++a) {
        for (int b : {1, a / 2 + 1, a, 10}) {
            const QByteArray name = QByteArray::number(a) + " x " + QByteArray::number(b) + " digits";
            QTest::newRow(name.constData()) << a << b;
        }
    }
}

// Guards against any wrong digit or length: random operands (leading zeros
// allowed) checked against an independent 128-bit integer product.
void TestMultiply::agreesWithIntegerProduct()
{
    QFETCH(int, firstLength);
    QFETCH(int, secondLength);
    std::mt19937 engine(static_cast<unsigned>(firstLength * 131 + secondLength));
    std::uniform_int_distribution<int> digit(0, 9);
    for (int i = 0; i < 2000; ++i) {
        std::string a, b;
        for (int k = 0; k < firstLength; ++k)
            a.push_back(static_cast<char>('0' + digit(engine)));
        for (int k = 0; k < secondLength; ++k)
            b.push_back(static_cast<char>('0' + digit(engine)));
        const std::string product = modMain::multiplyDigitStrings(a, b);
        if (product != expectedProduct(a, b)) {
            QFAIL(qPrintable(
                QString::fromStdString(a + " x " + b + " gave " + product + ", expected " + expectedProduct(a, b))));
        }
        QCOMPARE(modMain::multiplyDigitStrings(b, a), product);
    }
}

// Guards against garbage digits from a character that is not a digit.
void TestMultiply::rejectsNonDigits()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, modMain::multiplyDigitStrings("12a", "34"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, modMain::multiplyDigitStrings("12", " 4"));
}

QTEST_APPLESS_MAIN(TestMultiply)
#include "tst_multiply.moc"
