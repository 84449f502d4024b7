#include "platform/AtomicFile.h"
#include "platform/XmlDocument.h"

#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTest>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unistd.h>

using platform::XmlDocument;
using platform::XmlElement;

namespace {

// `text` in a wide encoding, with or without its byte-order mark.
QByteArray wideBytes(const QString &text, QStringConverter::Encoding encoding, bool mark)
{
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

bool load(XmlDocument &doc, const QByteArray &file)
{
    return doc.loadFromBytes(std::string_view(file.constData(), size_t(file.size())));
}

}  // namespace

Q_DECLARE_METATYPE(QStringConverter::Encoding)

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
    void wideFilesReadInLatin5_data();
    void wideFilesReadInLatin5();
    void wideFilesThatCannotBeCarried_data();
    void wideFilesThatCannotBeCarried();
    void failedSaveKeepsOldFile();
    void setValuesChangeOnlyThemselves_data();
    void setValuesChangeOnlyThemselves();
    void valuesWeSetStayWellFormed();
    void valuesReadWithReferencesResolved_data();
    void valuesReadWithReferencesResolved();
    void interruptedSaveKeepsOldFile();
    void probesWritableFolders();
    void readsFilesUpToTheLimit_data();
    void readsFilesUpToTheLimit();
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
    QTest::newRow("CRLF and indentation") << QByteArray("<?xml version=\"1.0\"?>\r\n<A>\r\n  <B x=\"1\"/>\r\n</A>\r\n");
    QTest::newRow("Latin-5 bytes in values and text") << QByteArray("<A n=\"\xDE\xF0\xFD\xDD\xFE\xD0\">\xE7\xF6</A>");
    QTest::newRow("single-quoted declaration and comment")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?><!-- note --><A/>");
    QTest::newRow("UTF-8 byte-order mark") << QByteArray("\xEF\xBB\xBF<A/>");
    QTest::newRow("character references in a file declared ISO-8859-9")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<A x=\"&#305;&#x131;\">&#305;</A>\n");
    QTest::newRow("DOCTYPE with an internal subset and entity references") << QByteArray(
        "<!DOCTYPE A [\n<!ENTITY e \"&#305;\">\n<!ATTLIST A x CDATA #IMPLIED>\n]>\n<A x=\"&e;\">&e;&amp;</A>");
    QTest::newRow("tab, line feed and carriage return as references")
        << QByteArray("<A x=\"&#9;&#10;&#13;&#x9;\">&#9;</A>");
    QTest::newRow("raw white space inside a value") << QByteArray("<A x=\"a\tb\nc\r\nd\"/>");
    QTest::newRow("quotes, spacing and empty forms")
        << QByteArray("<A  x = 'say \"hi\"'  y=\"it's\" ><B></B><C /><![CDATA[<&>]]></A >");
}

// Guards that a load and a save change nothing at all: no encoding
// conversion, no resolved or re-escaped references, no lost DOCTYPE, no
// line-end or quote normalisation.
void TestXmlDocument::roundTripKeepsBytes()
{
    QFETCH(QByteArray, file);
    XmlDocument doc;
    QVERIFY(doc.loadFromBytes(std::string_view(file.constData(), size_t(file.size()))));
    QCOMPARE(QByteArray::fromStdString(doc.toBytes()), file);
}

void TestXmlDocument::wideFilesReadInLatin5_data()
{
    QTest::addColumn<QStringConverter::Encoding>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved");

    const QString turkish
        = QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
                            "<A x=\"\u015F&amp;\u0130\"><!-- \u00E7ok --><B>\u0131 &lt; \u011F</B></A>");
    const QByteArray latin5 = "<?xml version='1.0' encoding='iso-8859-9'?>\n"
                              "<A x=\"\xFE&amp;\xDD\"><!-- \xE7ok --><B>\xFD &lt; \xF0</B></A>\n";
    QTest::newRow("UTF-16 little endian with its mark") << QStringConverter::Utf16LE << true << turkish << latin5;
    QTest::newRow("UTF-16 little endian without a mark") << QStringConverter::Utf16LE << false << turkish << latin5;
    QTest::newRow("UTF-16 big endian with its mark") << QStringConverter::Utf16BE << true << turkish << latin5;
    QTest::newRow("UTF-16 big endian without a mark") << QStringConverter::Utf16BE << false << turkish << latin5;
    QTest::newRow("UTF-32 little endian with its mark") << QStringConverter::Utf32LE << true << turkish << latin5;
    QTest::newRow("no declaration gets the program's")
        << QStringConverter::Utf16LE << true << QString("<A/>")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<A/>\n");
    QTest::newRow("characters Latin-5 lacks as references")
        << QStringConverter::Utf16LE << true << QString::fromUtf8("<A x=\"\u20AC \u00FE\">\u0436 \U0001F600</A>")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<A x=\"&#8364; &#254;\">&#1078; &#128512;</A>\n");
    QTest::newRow("quotes and white space in a value")
        << QStringConverter::Utf16BE << false << QString("<A x='say \"hi\"' y=\"a&#9;b&#10;\"/>")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<A x=\"say &quot;hi&quot;\" y=\"a&#9;b&#10;\"/>\n");
}

// Guards a UTF-16 or UTF-32 settings file read as broken (and replaced by the
// defaults), and one written back in an encoding its declaration does not name.
void TestXmlDocument::wideFilesReadInLatin5()
{
    QFETCH(QStringConverter::Encoding, encoding);
    QFETCH(bool, mark);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);

    XmlDocument doc;
    QVERIFY(load(doc, wideBytes(text, encoding, mark)));
    QCOMPARE(QByteArray::fromStdString(doc.toBytes()), saved);
    XmlDocument reread;
    QVERIFY(load(reread, saved));
    QCOMPARE(reread.toBytes(), doc.toBytes());
}

void TestXmlDocument::wideFilesThatCannotBeCarried_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("not well-formed") << QString("<A><B></A>");
    QTest::newRow("two roots") << QString("<A/><B/>");
    QTest::newRow("a character Latin-5 lacks in a comment") << QString::fromUtf8("<A><!-- \u20AC --></A>");
    QTest::newRow("a character Latin-5 lacks in a name") << QString::fromUtf8("<\u0436/>");
    QTest::newRow("reference to a control character") << QString("<A x=\"&#1;\"/>");
}

// Guards a wide file half converted: loaded with characters lost or with
// bytes its declaration does not allow.
void TestXmlDocument::wideFilesThatCannotBeCarried()
{
    QFETCH(QString, text);
    XmlDocument doc;
    doc.appendElement("Old");
    QVERIFY(!load(doc, wideBytes(text, QStringConverter::Utf16LE, true)));
    QVERIFY(!doc.selectChild("Old"));
    QCOMPARE(QString::fromStdString(doc.toBytes()), QString());
}

void TestXmlDocument::rejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << QByteArray("<Ayarlar language=\"1\"><MentalMultip");
    QTest::newRow("two roots") << QByteArray("<A/><B/>");
    QTest::newRow("not XML") << QByteArray("set01=0\n");
    QTest::newRow("raw control character in a value") << QByteArray("<A x=\"a\x01z\"/>");
    QTest::newRow("raw control character in text") << QByteArray("<A>a\x1Fz</A>");
    QTest::newRow("raw NUL") << QByteArray("<A>a\0z</A>", 9);
    QTest::newRow("reference to a control character") << QByteArray("<A x=\"&#1;\"/>");
    QTest::newRow("hex reference to a control character") << QByteArray("<A>&#x1F;</A>");
    QTest::newRow("reference to NUL") << QByteArray("<A x=\"&#0;\"/>");
    QTest::newRow("reference to a surrogate") << QByteArray("<A x=\"&#xD800;\"/>");
    QTest::newRow("reference to U+FFFE") << QByteArray("<A>&#65534;</A>");
    QTest::newRow("reference beyond Unicode") << QByteArray("<A>&#x110000;</A>");
    QTest::newRow("reference without digits") << QByteArray("<A x=\"&#;\"/>");
    QTest::newRow("reference with a letter") << QByteArray("<A x=\"&#12a;\"/>");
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

void TestXmlDocument::setValuesChangeOnlyThemselves_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("longer value in single quotes")
        << QByteArray("<?xml version='1.0'?>\n<A b='1' c='&#305;'/>") << QByteArray("b") << QByteArray("12345")
        << QByteArray("<?xml version='1.0'?>\n<A b='12345' c='&#305;'/>");
    QTest::newRow("shorter value") << QByteArray("<A b=\"12345\" c=\"&#305;\"/>") << QByteArray("b") << QByteArray("1")
                                   << QByteArray("<A b=\"1\" c=\"&#305;\"/>");
    QTest::newRow("value with quotes and markup in single quotes")
        << QByteArray("<A b='1'/>") << QByteArray("b") << QByteArray("'\"<&>")
        << QByteArray("<A b='&apos;&quot;&lt;&amp;&gt;'/>");
    QTest::newRow("new attribute after the others")
        << QByteArray("<!DOCTYPE A>\r\n<A  b = \"1\" >&#9;</A>\r\n") << QByteArray("c") << QByteArray("2")
        << QByteArray("<!DOCTYPE A>\r\n<A  b = \"1\" c=\"2\" >&#9;</A>\r\n");
    QTest::newRow("new attribute on an element without any")
        << QByteArray("<A><B/></A>") << QByteArray("c") << QByteArray("2") << QByteArray("<A c=\"2\"><B/></A>");
    QTest::newRow("same value: nothing changes")
        << QByteArray("<A b = '1'/>") << QByteArray("b") << QByteArray("1") << QByteArray("<A b = '1'/>");
}

// Guards the write-back of a loaded file: the value set (escaped) or the
// attribute added is the only difference from the file's bytes.
void TestXmlDocument::setValuesChangeOnlyThemselves()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, saved);
    XmlDocument doc;
    QVERIFY(doc.loadFromBytes(file.toStdString()));
    doc.selectChild("A").setAttribute(name.toStdString(), value.toStdString());
    QCOMPARE(QByteArray::fromStdString(doc.toBytes()), saved);
    QCOMPARE(QByteArray::fromStdString(doc.selectChild("A").attribute(name.toStdString())), value);
}

// Guards against writing a document no XML parser takes: whatever we set, the
// saved bytes are ASCII, parse again, and give back the value without the
// characters XML cannot hold; references of a loaded file survive an element
// added after the load.
void TestXmlDocument::valuesWeSetStayWellFormed()
{
    XmlDocument doc;
    doc.appendProcessingInstruction("xml", "version='1.0' encoding='iso-8859-9'");
    doc.appendElement("A").setAttribute("v", "a\x01\tb\nc\r<&>\"'\xFD\x7F");
    const std::string bytes = doc.toBytes();
    QVERIFY2(std::all_of(bytes.begin(), bytes.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80 && (c >= 0x20 || c == '\n'); }),
             bytes.c_str());
    XmlDocument again;
    QVERIFY(again.loadFromBytes(bytes));
    QCOMPARE(QByteArray::fromStdString(again.selectChild("A").attribute("v")), QByteArray("a\tb\nc\r<&>\"'\x7F"));

    QVERIFY(again.loadFromBytes("<A x=\"&#305;&amp;\">&#9;</A>"));
    again.selectChild("A").appendChild("B");
    QCOMPARE(QByteArray::fromStdString(again.toBytes()), QByteArray("<A x=\"&#305;&amp;\">&#9;<B/></A>\n"));
}

void TestXmlDocument::valuesReadWithReferencesResolved_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("decimal and hex references") << QByteArray("<A v=\"&#49;&#x32;3\"/>") << QByteArray("123");
    QTest::newRow("predefined entities") << QByteArray("<A v='&lt;&amp;&quot;&apos;&gt;'/>") << QByteArray("<&\"'>");
    QTest::newRow("double quotes inside single") << QByteArray("<A v='a\"b&amp;'/>") << QByteArray("a\"b&");
    QTest::newRow("plain text") << QByteArray("<A v=\"60\"/>") << QByteArray("60");
}

// Guards reading a value held raw: its references are resolved, so "&#54;0"
// reads as "60".
void TestXmlDocument::valuesReadWithReferencesResolved()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, value);
    XmlDocument doc;
    QVERIFY(doc.loadFromBytes(file.toStdString()));
    QCOMPARE(QByteArray::fromStdString(doc.selectChild("A").attribute("v")), value);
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
    const bool saved
        = platform::writeFileAtomically(path, "<new>long content</new>", [](int fd, std::string_view bytes) {
              const auto half = bytes.substr(0, bytes.size() / 2);
              [[maybe_unused]] const auto written = ::write(fd, half.data(), half.size());
              return false;
          }).ok;
    QVERIFY(!saved);
    QCOMPARE(QString::fromStdString(readFile(path)), QString("<old/>"));
    QCOMPARE(
        std::distance(std::filesystem::directory_iterator(path.parent_path()), std::filesystem::directory_iterator()),
        1);

    QVERIFY(platform::writeFileAtomically(path, "<new/>"));
    QCOMPARE(QString::fromStdString(readFile(path)), QString("<new/>"));
}

// Guards the writability check: it creates nothing, and a folder without a
// write bit counts as not writable even for root (these tests may run as root).
void TestXmlDocument::probesWritableFolders()
{
    QTemporaryDir dir;
    QVERIFY(platform::folderIsWritable(dir.path().toStdString()));
    QVERIFY(!platform::folderIsWritable("/proc"));
    // A folder nobody may write is left alone, whoever runs the program.
    const std::filesystem::path locked = std::filesystem::path(dir.path().toStdString()) / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms(0555));
    QVERIFY(!platform::folderIsWritable(locked));
    std::filesystem::remove(locked);
    QVERIFY(!platform::folderIsWritable(std::filesystem::path(dir.path().toStdString()) / "missing"));
    QCOMPARE(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                           std::filesystem::directory_iterator()),
             0);
}

void TestXmlDocument::readsFilesUpToTheLimit_data()
{
    QTest::addColumn<QString>("file");  // a name in a fresh folder, or a path under /proc
    QTest::addColumn<int>("size");  // of the file written, for a name
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("read");
    QTest::newRow("empty") << "f" << 0 << 10 << true;
    QTest::newRow("small") << "f" << 5 << 10 << true;
    QTest::newRow("at the limit") << "f" << 10 << 10 << true;
    QTest::newRow("one byte over") << "f" << 11 << 10 << false;
    QTest::newRow("pages long") << "f" << 50000 << 1000000 << true;
    // Kernel files whose size says 0: read until they end, several pages
    // for the map of a running test, or until the limit.
    QTest::newRow("sized 0, under the limit") << "/proc/self/maps" << 0 << 1000000 << true;
    QTest::newRow("sized 0, over the limit") << "/proc/self/maps" << 0 << 100 << false;
}

// Guards reading: a file up to the limit whole, one past it refused, and a
// file whose size is not known beforehand (a kernel file, one still growing)
// read to its end however far past its stated size, but never past the limit.
void TestXmlDocument::readsFilesUpToTheLimit()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(int, limit);
    QFETCH(bool, read);
    QTemporaryDir dir;
    std::filesystem::path path = file.toStdString();
    std::string bytes;
    if (path.is_relative()) {
        path = std::filesystem::path(dir.path().toStdString()) / path;
        for (int i = 0; i < size; ++i)
            bytes += char('a' + i % 26);
        writeFile(path, bytes);
    }
    const platform::FileRead result = platform::readRegularFile(path, std::size_t(limit));
    QCOMPARE(result.outcome, read ? platform::ReadOutcome::Read : platform::ReadOutcome::TooLarge);
    if (!read) {
        QVERIFY(result.bytes.empty());
    } else if (file.startsWith("/proc")) {
        // The map ends with the kernel's own areas.
        QVERIFY2(result.bytes.size() > 4096, "the map is shorter than the growth step");
        QVERIFY(result.bytes.find("[vdso]") != std::string::npos);
        QCOMPARE(result.bytes.back(), '\n');
    } else {
        QCOMPARE(result.bytes, bytes);
    }
}

QTEST_APPLESS_MAIN(TestXmlDocument)
#include "tst_xmldocument.moc"
