#include "platform/AtomicFile.h"
#include "platform/XmlDocument.h"

#include "TestFiles.h"

#include <QtTest>

#include <fstream>
#include <unistd.h>
#include <sstream>

using platform::XmlDocument;
using platform::XmlElement;

class TestXmlDocument : public QObject
{
    Q_OBJECT

private slots:
    void buildsAndSelects();
    void attributesReplaceInPlace();
    void roundTripKeepsBytes_data();
    void roundTripKeepsBytes();
    void rejectsBrokenFiles_data();
    void rejectsBrokenFiles();
    void failedSaveKeepsOldFile();
    void interruptedSaveKeepsOldFile();
    void probesWritableFolders();
};

// Guards the document operations the program relies on: processing
// instruction, root, children selected by name, missing things as null.
void TestXmlDocument::buildsAndSelects()
{
    XmlDocument doc;
    doc.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    XmlElement root = doc.appendElement("Ayarlar");
    root.appendChild("Other");
    root.appendChild("MentalMultiplication").setAttribute("set01", "1");
    QVERIFY(doc.selectChild("Ayarlar"));
    QVERIFY(!doc.selectChild("Kalvoret"));
    QCOMPARE(QString::fromStdString(doc.selectChild("Ayarlar").selectChild("MentalMultiplication").attribute("set01")),
             QString("1"));
    QVERIFY(!root.selectChild("Missing"));
    QVERIFY(!root.selectChild("Missing").selectChild("Deeper"));
    QCOMPARE(QString::fromStdString(root.selectChild("Missing").attribute("x")), QString());
    QCOMPARE(QString::fromStdString(doc.toBytes()),
             QString("<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar><Other/>"
                     "<MentalMultiplication set01=\"1\"/></Ayarlar>\n"));
}

// Guards attribute order: a rewrite keeps the attribute where it stands.
void TestXmlDocument::attributesReplaceInPlace()
{
    XmlDocument doc;
    XmlElement e = doc.appendElement("E");
    e.setAttribute("a", "1");
    e.setAttribute("b", "2");
    e.setAttribute("a", "3");
    QVERIFY(e.hasAttribute("b"));
    QVERIFY(!e.hasAttribute("c"));
    QCOMPARE(QString::fromStdString(doc.toBytes()), QString("<E a=\"3\" b=\"2\"/>\n"));
}

void TestXmlDocument::roundTripKeepsBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("CRLF and indentation")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<A>\r\n  <B x=\"1\"/>\r\n</A>\r\n")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<A>\r\n  <B x=\"1\"/>\r\n</A>\r\n");
    QTest::newRow("Latin-5 bytes in values and text")
        << QByteArray("<A n=\"\xDE\xF0\xFD\xDD\xFE\xD0\">\xE7\xF6</A>")
        << QByteArray("<A n=\"\xDE\xF0\xFD\xDD\xFE\xD0\">\xE7\xF6</A>\n");
    QTest::newRow("single-quoted declaration and comment")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?><!-- note --><A/>")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<!-- note -->\n<A/>\n");
    QTest::newRow("UTF-8 byte-order mark is dropped")
        << QByteArray("\xEF\xBB\xBF<A/>") << QByteArray("<A/>\n");
}

// Guards that a load and a save change nothing but quoting: no encoding
// conversion, no line-end normalisation, no lost nodes.
void TestXmlDocument::roundTripKeepsBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    XmlDocument doc;
    QVERIFY(doc.loadFromBytes(std::string_view(file.constData(), size_t(file.size()))));
    QCOMPARE(QByteArray::fromStdString(doc.toBytes()), saved);
}

void TestXmlDocument::rejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("<Ayarlar language=\"1\"><MentalMultip");
    QTest::newRow("two roots") << QByteArray("<A/><B/>");
    QTest::newRow("not XML") << QByteArray("set01=0\n");
}

// Guards that a broken file reads as a failure with nothing half-loaded.
void TestXmlDocument::rejectsBrokenFiles()
{
    QFETCH(QByteArray, file);
    XmlDocument doc;
    doc.appendElement("Old");
    QVERIFY(!doc.loadFromBytes(std::string_view(file.constData(), size_t(file.size()))));
    QVERIFY(!doc.selectChild("Old"));
    QCOMPARE(QString::fromStdString(doc.toBytes()), QString());
}

// Guards the old file when the new one cannot replace it (here the target is
// a folder), and that no temporary file is left behind.
void TestXmlDocument::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    std::filesystem::create_directory(folder / "settings.xml");
    XmlDocument doc;
    doc.appendElement("A");
    QVERIFY(!doc.save(folder / "settings.xml"));
    QVERIFY(!doc.save(folder / "missing-folder" / "settings.xml"));
    QCOMPARE(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

// Guards against a truncated file when a save breaks off half-way (a full
// disk, a crash): the old content stays and the partial file is removed.
void TestXmlDocument::interruptedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const std::filesystem::path path = std::filesystem::path(dir.path().toStdString()) / "settings.xml";
    writeFile(path, "<old/>");
    const bool saved = platform::writeFileAtomically(path, "<new>long content</new>", [](int fd, std::string_view bytes) {
        const auto half = bytes.substr(0, bytes.size() / 2);
        [[maybe_unused]] const auto written = ::write(fd, half.data(), half.size());
        return false;
    });
    QVERIFY(!saved);
    QCOMPARE(QString::fromStdString(readFile(path)), QString("<old/>"));
    QCOMPARE(std::distance(std::filesystem::directory_iterator(path.parent_path()),
                           std::filesystem::directory_iterator()), 1);

    QVERIFY(platform::writeFileAtomically(path, "<new/>"));
    QCOMPARE(QString::fromStdString(readFile(path)), QString("<new/>"));
}

// Guards the writability probe: it must try, since permission bits say
// nothing for root (these tests may run as root) or read-only mounts.
void TestXmlDocument::probesWritableFolders()
{
    QTemporaryDir dir;
    QVERIFY(platform::folderIsWritable(dir.path().toStdString()));
    QVERIFY(!platform::folderIsWritable("/proc"));
    QVERIFY(!platform::folderIsWritable(std::filesystem::path(dir.path().toStdString()) / "missing"));
    QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                           std::filesystem::directory_iterator()), 0);
}

QTEST_APPLESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
