#include "app/SettingsFile.h"

#include "TestFiles.h"

#include <QtTest>

#include <fstream>
#include <sstream>

using settings::Choices;
using settings::SettingsFile;

namespace {

const std::string defaultFile = "<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar language=\"1\">"
                                "<MentalMultiplication set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" set05=\"60\"/>"
                                "</Ayarlar>\n";

std::string valuesFile(const std::string &attributes)
{
    return "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\">\n  <MentalMultiplication "
        + attributes + "/>\n</Ayarlar>\n";
}

}  // namespace

Q_DECLARE_METATYPE(Choices)

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unusableFilesGetDefaults_data();
    void unusableFilesGetDefaults();
    void oddButValidFilesAreKept_data();
    void oddButValidFilesAreKept();
    void badValuesReadAsDefaults_data();
    void badValuesReadAsDefaults();
    void startWritesScreenValuesAndKeepsTheRest();
    void storeWithoutStageOnlySaves();
    void failedSaveKeepsOldFileAndRunsOn();
    void settingsFolderFallsBackToConfig();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::filesystem::path m_path;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = std::filesystem::path(m_dir->path().toStdString()) / "settings.xml";
}

void TestSettingsFile::unusableFilesGetDefaults_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("not well-formed") << true << QByteArray("<Ayarlar language=\"3\"><MentalMultiplication set01=\"1\"");
    QTest::newRow("wrong root") << true
                                << QByteArray("<Settings language=\"3\"><MentalMultiplication set01=\"1\"/></Settings>");
    QTest::newRow("no MentalMultiplication") << true << QByteArray("<Ayarlar language=\"3\"><Other/></Ayarlar>");
    QTest::newRow("MentalMultiplication one level too deep")
        << true << QByteArray("<Ayarlar language=\"3\"><X><MentalMultiplication/></X></Ayarlar>");
}

// Guards the first run and broken files: the defaults are on screen and on
// disk before the user does anything, and the old language is dropped.
void TestSettingsFile::unusableFilesGetDefaults()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    if (exists)
        writeFile(m_path, content.toStdString());
    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(file.choices(), Choices{});
    QCOMPARE(file.settingsLanguage(), 1);
    QCOMPARE(QString::fromStdString(readFile(m_path)), QString::fromStdString(defaultFile));
}

void TestSettingsFile::oddButValidFilesAreKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Choices>("shown");
    QTest::addColumn<int>("language");
    const Choices chosen{1, 7, 1, 1, "5"};
    const QByteArray values = "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\"";
    QTest::newRow("single quotes in the declaration")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?><Ayarlar language='2'><MentalMultiplication "
                      + values + "/></Ayarlar>")
        << chosen << 2;
    QTest::newRow("UTF-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><Ayarlar language=\"1\"><MentalMultiplication " + values
                      + "/></Ayarlar>")
        << chosen << 1;
    QTest::newRow("CRLF line ends and indentation")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<Ayarlar language=\"1\">\r\n\t<MentalMultiplication " + values
                      + "/>\r\n</Ayarlar>\r\n")
        << chosen << 1;
    QTest::newRow("extra attributes and elements with Latin-5 text")
        << QByteArray("<Ayarlar language=\"1\" kullan\xFD" "c\xFD=\"\xDE" "ule\"><Not>\xE7" "ok g\xFCzel</Not>"
                      "<MentalMultiplication " + values + " renk=\"ye\xFE" "il\"/><Son/></Ayarlar>")
        << chosen << 1;
    QTest::newRow("missing language reads as 1")
        << QByteArray("<Ayarlar><MentalMultiplication " + values + "/></Ayarlar>") << chosen << 1;
    QTest::newRow("non-integer language reads as 1")
        << QByteArray("<Ayarlar language=\"tr\"><MentalMultiplication " + values + "/></Ayarlar>") << chosen << 1;
    QTest::newRow("format 2 with 9 x 9 stays format 2")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication set01=\"0\" set02=\"6\" set03=\"2\" "
                      "set04=\"0\" set05=\"60\"/></Ayarlar>")
        << Choices{0, 6, 2, 0, "60"} << 1;
}

// Guards that a valid file, however it is written, is read and left on disk
// byte for byte (nothing is rewritten at start-up), and that after START its
// extra content and Latin-5 bytes are still there.
void TestSettingsFile::oddButValidFilesAreKept()
{
    QFETCH(QByteArray, content);
    QFETCH(Choices, shown);
    QFETCH(int, language);
    writeFile(m_path, content.toStdString());
    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(file.choices(), shown);
    QCOMPARE(file.settingsLanguage(), language);
    QCOMPARE(QByteArray::fromStdString(readFile(m_path)), content);

    file.storeSettings(shown, 1);
    const QByteArray saved = QByteArray::fromStdString(readFile(m_path));
    for (const QByteArray &kept : {QByteArray("\xFD"), QByteArray("\xDE"), QByteArray("\xE7"), QByteArray("\xFE"),
                                   QByteArray("<Son"), QByteArray("\r\n")}) {
        if (content.contains(kept))
            QVERIFY2(saved.contains(kept), saved.constData());
    }
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), shown);
}

void TestSettingsFile::badValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<Choices>("shown");
    QTest::newRow("all missing") << QByteArray("") << Choices{};
    QTest::newRow("all empty") << QByteArray("set01=\"\" set02=\"\" set03=\"\" set04=\"\" set05=\"\"") << Choices{};
    QTest::newRow("not whole numbers")
        << QByteArray("set01=\"x\" set02=\"5.0\" set03=\" 1\" set04=\"1e0\" set05=\"sixty\"") << Choices{};
    QTest::newRow("outside their lists")
        << QByteArray("set01=\"2\" set02=\"8\" set03=\"0\" set04=\"-1\" set05=\"6\"") << Choices{};
    QTest::newRow("far outside")
        << QByteArray("set01=\"99999999999\" set02=\"-3\" set03=\"3\" set04=\"2\" set05=\"060\"") << Choices{};
    QTest::newRow("good ones stay beside bad ones")
        << QByteArray("set01=\"1\" set02=\"abc\" set03=\"2\" set04=\"7\" set05=\"3\"") << Choices{1, 5, 2, 0, "3"};
    QTest::newRow("ends of every range")
        << QByteArray("set01=\"1\" set02=\"0\" set03=\"2\" set04=\"1\" set05=\"3\"") << Choices{1, 0, 2, 1, "3"};
}

// Guards against bad values reaching the screen and the stage; the file's own
// text stays until START writes the screen's values.
void TestSettingsFile::badValuesReadAsDefaults()
{
    QFETCH(QByteArray, attributes);
    QFETCH(Choices, shown);
    const std::string content = valuesFile(attributes.toStdString());
    writeFile(m_path, content);
    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(file.choices(), shown);
    QCOMPARE(QString::fromStdString(readFile(m_path)), QString::fromStdString(content));
}

// Guards the write-back: the five values in their order, language untouched.
void TestSettingsFile::startWritesScreenValuesAndKeepsTheRest()
{
    writeFile(m_path, "<?xml version='1.0' encoding='iso-8859-9'?><Ayarlar language=\"7\"><MentalMultiplication "
                      "set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" set05=\"60\" extra=\"e\"/></Ayarlar>");
    SettingsFile file(m_path);
    file.loadSettings();
    file.storeSettings(Choices{1, 7, 1, 1, "5"}, 1);
    QCOMPARE(QString::fromStdString(readFile(m_path)),
             QString("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"7\"><MentalMultiplication "
                     "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\" extra=\"e\"/></Ayarlar>\n"));
    file.storeSettings(Choices{0, 0, 2, 0, "3"}, 1);
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), (Choices{0, 0, 2, 0, "3"}));
    QCOMPARE(reread.settingsLanguage(), 7);
}

// Guards the stageOpen gate: without a stage the document is saved as it is.
void TestSettingsFile::storeWithoutStageOnlySaves()
{
    SettingsFile file(m_path);
    file.loadSettings();
    std::filesystem::remove(m_path);
    file.storeSettings(Choices{1, 1, 2, 1, "4"}, 0);
    QCOMPARE(QString::fromStdString(readFile(m_path)), QString::fromStdString(defaultFile));
}

// Guards a save that cannot be written: no crash, the old file stays, one
// line on standard error.
void TestSettingsFile::failedSaveKeepsOldFileAndRunsOn()
{
    SettingsFile file(m_path);
    file.loadSettings();
    // Replace the file by a folder of that name: the rename over it must fail.
    std::filesystem::remove(m_path);
    std::filesystem::create_directory(m_path);
    QVERIFY(!file.saveSettings());
    QVERIFY(std::filesystem::is_directory(m_path));

    SettingsFile nowhere("/proc/kalvoret-settings.xml");
    nowhere.loadSettings();  // cannot be saved either
    QCOMPARE(nowhere.choices(), Choices{});
}

// Guards the installed-program case: an unwritable program folder sends the
// file to the user's configuration folder.
void TestSettingsFile::settingsFolderFallsBackToConfig()
{
    const std::filesystem::path tmp = m_dir->path().toStdString();
    QCOMPARE(settings::settingsFolder(tmp, nullptr, nullptr), tmp);
    QCOMPARE(settings::settingsFolder("/proc", (tmp / "xdg").c_str(), "/nonexistent"), tmp / "xdg" / "kalvoret");
    QVERIFY(std::filesystem::is_directory(tmp / "xdg" / "kalvoret"));
    QCOMPARE(settings::settingsFolder("/proc", "", tmp.c_str()), tmp / ".config" / "kalvoret");
    QCOMPARE(settings::settingsFolder("/proc", "relative/path", tmp.c_str()), tmp / ".config" / "kalvoret");
    QVERIFY(std::filesystem::is_directory(tmp / ".config" / "kalvoret"));
}

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
