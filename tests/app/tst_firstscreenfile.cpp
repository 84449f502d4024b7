#include "app/FirstScreenFile.h"

#include "support/TestFiles.h"
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using firstscreen::PixelsView;

namespace {

const std::string fingerprint = "program 1:2:3:4\nscreen 0 0 3 2 ratio 1\n";

// Three by two pixels with four bytes of padding after each line, every byte
// different, so a shifted or mixed-up line shows.
std::vector<unsigned char> samplePixels()
{
    std::vector<unsigned char> bytes(16 * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    return bytes;
}

PixelsView sampleView(const std::vector<unsigned char> &bytes)
{
    return {bytes.data(), 3, 2, 16, 4};
}

// Sets header field `field` of a screen file's bytes: the fields follow the
// 8-byte magic, 4 bytes each: the fingerprint's length, width, height, bytes
// per line and format.
void setField(std::string &file, int field, std::uint32_t value)
{
    std::memcpy(file.data() + 8 + 4 * field, &value, 4);
}

}  // namespace

class TestFirstScreenFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void keptPixelsReadBackAsWritten();
    void onlyAWholeFileOfTheFingerprintIsRead_data();
    void onlyAWholeFileOfTheFingerprintIsRead();
    void writingReplacesTheFileAndLeavesNothingElse();
    void fileIdentityFollowsTheFile();
    void executableFilesLeaveOutAddressesAndData();
    void digestIsFnv1a();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_file;
};

void TestFirstScreenFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_file = std::filesystem::path(m_dir->path().toStdString()) / "first-screen";
}

void TestFirstScreenFile::keptPixelsReadBackAsWritten()
{
    const std::vector<unsigned char> bytes = samplePixels();
    QVERIFY(firstscreen::writeScreenFile(m_file, fingerprint, sampleView(bytes)));
    // The header's 32 bytes and the fingerprint's 39 take up 128, then
    // the pixels.
    QCOMPARE(fingerprint.size(), std::size_t(39));
    QCOMPARE(std::filesystem::file_size(m_file), std::uintmax_t(128 + 32));

    const auto mapped = firstscreen::readScreenFile(m_file, fingerprint);
    QVERIFY(mapped);
    const PixelsView &read = mapped->pixels();
    QCOMPARE(read.width, 3);
    QCOMPARE(read.height, 2);
    QCOMPARE(read.bytesPerLine, 16);
    QCOMPARE(read.format, 4u);
    QVERIFY(std::memcmp(read.data, bytes.data(), bytes.size()) == 0);
}

void TestFirstScreenFile::onlyAWholeFileOfTheFingerprintIsRead_data()
{
    QTest::addColumn<std::function<void(std::string &)>>("damage");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("read");

    const auto none = [](std::string &) {};
    const QString same = QString::fromStdString(fingerprint);
    QTest::newRow("as written") << std::function<void(std::string &)>(none) << same << true;
    QString other = same;
    other[10] = '9';
    QTest::newRow("another fingerprint of the same length")
        << std::function<void(std::string &)>(none) << other << false;
    QTest::newRow("a longer fingerprint") << std::function<void(std::string &)>(none) << same + "face -\n" << false;
    QTest::newRow("cut short by a byte") << std::function<void(std::string &)>([](std::string &f) { f.pop_back(); })
                                         << same << false;
    QTest::newRow("a byte too many") << std::function<void(std::string &)>([](std::string &f) { f.push_back('\0'); })
                                     << same << false;
    QTest::newRow("only the header") << std::function<void(std::string &)>([](std::string &f) { f.resize(32); }) << same
                                     << false;
    QTest::newRow("empty") << std::function<void(std::string &)>([](std::string &f) { f.clear(); }) << same << false;
    QTest::newRow("another magic") << std::function<void(std::string &)>([](std::string &f) { f[7] = '2'; }) << same
                                   << false;
    QTest::newRow("no width") << std::function<void(std::string &)>([](std::string &f) { setField(f, 1, 0); }) << same
                              << false;
    QTest::newRow("lines narrower than the width")
        << std::function<void(std::string &)>([](std::string &f) { setField(f, 3, 8); }) << same << false;
    QTest::newRow("a height the pixels do not fill")
        << std::function<void(std::string &)>([](std::string &f) { setField(f, 2, 3); }) << same << false;
    QTest::newRow("a huge height") << std::function<void(std::string &)>([](std::string &f) {
        setField(f, 2, 0x80000000u);
    }) << same << false;
}

void TestFirstScreenFile::onlyAWholeFileOfTheFingerprintIsRead()
{
    QFETCH(std::function<void(std::string &)>, damage);
    QFETCH(QString, asked);
    QFETCH(bool, read);

    const std::vector<unsigned char> bytes = samplePixels();
    QVERIFY(firstscreen::writeScreenFile(m_file, fingerprint, sampleView(bytes)));
    std::string file = readFile(m_file);
    damage(file);
    writeFile(m_file, file);
    QCOMPARE(firstscreen::readScreenFile(m_file, asked.toStdString()) != nullptr, read);
}

void TestFirstScreenFile::writingReplacesTheFileAndLeavesNothingElse()
{
    QVERIFY(!firstscreen::readScreenFile(m_file, fingerprint));
    std::vector<unsigned char> bytes = samplePixels();
    QVERIFY(firstscreen::writeScreenFile(m_file, "old", sampleView(bytes)));
    bytes[0] = 0xEE;
    QVERIFY(firstscreen::writeScreenFile(m_file, fingerprint, sampleView(bytes)));
    QVERIFY(!firstscreen::readScreenFile(m_file, "old"));
    const auto mapped = firstscreen::readScreenFile(m_file, fingerprint);
    QVERIFY(mapped);
    QCOMPARE(mapped->pixels().data[0], 0xEE);
    QCOMPARE(entryNames(m_file.parent_path()), std::vector<std::string>{"first-screen"});
    // Not a file at all.
    QVERIFY(!firstscreen::readScreenFile(m_file.parent_path(), fingerprint));
}

void TestFirstScreenFile::fileIdentityFollowsTheFile()
{
    QCOMPARE(firstscreen::fileIdentity(m_file), std::string("-"));
    writeFile(m_file, "one");
    const std::string first = firstscreen::fileIdentity(m_file);
    QVERIFY(first != "-");
    QCOMPARE(firstscreen::fileIdentity(m_file), first);
    // Replaced by a file of the same size: another inode.
    const std::filesystem::path other = m_file.string() + ".new";
    writeFile(other, "two");
    std::filesystem::rename(other, m_file);
    QVERIFY(firstscreen::fileIdentity(m_file) != first);
    // Through a link, the file's own.
    const std::filesystem::path link = m_file.string() + ".link";
    std::filesystem::create_symlink(m_file, link);
    QCOMPARE(firstscreen::fileIdentity(link), firstscreen::fileIdentity(m_file));
}

void TestFirstScreenFile::executableFilesLeaveOutAddressesAndData()
{
    const std::string maps
        = "55ed9c598000-55ed9c59a000 r--p 00000000 fe:00 247498                     /usr/bin/kalvoret\n"
          "55ed9c59a000-55ed9c5a0000 r-xp 00002000 fe:00 247498                     /usr/bin/kalvoret\n"
          "55ed9cbff000-55ed9cc20000 rw-p 00000000 00:00 0                          [heap]\n"
          "7fbdbd800000-7fbdbdae9000 r-xp 00000000 fe:00 8380417                    /usr/lib/libfreetype.so.6\n"
          "7fbdbe000000-7fbdbe001000 r-xp 00000000 00:00 0                          [vdso]\n"
          "7fbdbf000000-7fbdbf001000 r-xp 00000000 fe:00 99                         /tmp/a name with spaces\n"
          "7fbdbf100000-7fbdbf101000 rw-p 00000000 00:00 0 \n"
          "7fbdbf200000-7fbdbf201000 r-xp 00000000 fe:00 7";
    const std::string expected = "fe:00 247498 /usr/bin/kalvoret\n"
                                 "fe:00 8380417 /usr/lib/libfreetype.so.6\n"
                                 "fe:00 99 /tmp/a name with spaces\n";
    QCOMPARE(firstscreen::executableFiles(maps), expected);
    // The same files at other addresses, in another order, as in the next
    // run; a file mapped twice counts once.
    const std::string next
        = "7fbdbd800000-7fbdbdae9000 r-xp 00000000 fe:00 99                         /tmp/a name with spaces\n"
          "7fbdbe000000-7fbdbe001000 r-xp 00000000 fe:00 8380417                    /usr/lib/libfreetype.so.6\n"
          "7fbdbe100000-7fbdbe101000 r-xp 00010000 fe:00 8380417                    /usr/lib/libfreetype.so.6\n"
          "7fbdbf000000-7fbdbf001000 r-xp 00000000 fe:00 247498                     /usr/bin/kalvoret\n";
    QCOMPARE(firstscreen::executableFiles(next), expected);
}

void TestFirstScreenFile::digestIsFnv1a()
{
    // The published FNV-1a 64-bit values.
    QCOMPARE(firstscreen::digest(""), std::string("cbf29ce484222325"));
    QCOMPARE(firstscreen::digest("a"), std::string("af63dc4c8601ec8c"));
    QCOMPARE(firstscreen::digest("foobar"), std::string("85944171f73967e8"));
}

QTEST_GUILESS_MAIN(TestFirstScreenFile)
#include "tst_firstscreenfile.moc"
