#include "app/SettingsFile.h"
#include "platform/AtomicFile.h"

#include "support/StderrCapture.h"
#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using stage::Choices;
constexpr auto RightToLeft = stage::EntryDirection::RightToLeft;
constexpr auto LeftToRight = stage::EntryDirection::LeftToRight;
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

// A valid file choosing "left to right", "10 x 10", stacked, "No" and "5",
// padded with a comment to exactly `size` bytes.
std::string paddedFile(size_t size)
{
    const std::string head
        = "<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar language=\"1\"><MentalMultiplication "
          "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\"/></Ayarlar>\n<!--";
    const std::string tail = "-->\n";
    return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

const Choices paddedChoices{LeftToRight, 10, 1, false, 5};

std::filesystem::perms permissionsOf(const std::filesystem::path &path)
{
    return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
}

}  // namespace

Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(QStringConverter::Encoding)

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void unusableFilesGetDefaults_data();
    void unusableFilesGetDefaults();
    void oddButValidFilesAreKept_data();
    void oddButValidFilesAreKept();
    void wideFilesAreRead_data();
    void wideFilesAreRead();
    void badValuesReadAsDefaults_data();
    void badValuesReadAsDefaults();
    void startWritesScreenValuesAndKeepsTheRest();
    void storeWithoutStageOnlySaves();
    void failedSaveKeepsOldFileAndRunsOn();
    void settingsFolderFallsBackToConfig();
    void settingsFolderChoice_data();
    void settingsFolderChoice();
    void settingsFolderCreatesNothing();
    void installedIntoSystem_data();
    void installedIntoSystem();
    void installedProgramWritesNothingBesideItself();
    void settingsFilePathIsBesideThisProgram();
    void noFolderKeepsSettingsInMemory_data();
    void noFolderKeepsSettingsInMemory();
    void oddFilesAreNotReadNorWritten_data();
    void oddFilesAreNotReadNorWritten();
    void fileAtTheSizeLimitIsRead();
    void savesThroughLinks_data();
    void savesThroughLinks();
    void savesKeepTheMode_data();
    void savesKeepTheMode();
    void readOnlyFileIsNotReplaced_data();
    void readOnlyFileIsNotReplaced();
    void staleTemporariesAreRemoved_data();
    void staleTemporariesAreRemoved();
    void extraContentRoundTripsExactly_data();
    void extraContentRoundTripsExactly();
    void backgroundSavesEndWithTheLastOne();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_logDir;
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_logDir = std::make_unique<QTemporaryDir>();
    m_folder = std::filesystem::path(m_dir->path().toStdString());
    m_path = m_folder / "settings.xml";
}

void TestSettingsFile::cleanup()
{
    // QTemporaryDir cannot remove a folder whose name is not UTF-8.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void TestSettingsFile::unusableFilesGetDefaults_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("empty") << true << QByteArray();
    QTest::newRow("not well-formed") << true << QByteArray("<Ayarlar language=\"3\"><MentalMultiplication set01=\"1\"");
    QTest::newRow("wrong root") << true
                                << QByteArray(
                                       "<Settings language=\"3\"><MentalMultiplication set01=\"1\"/></Settings>");
    QTest::newRow("no MentalMultiplication") << true << QByteArray("<Ayarlar language=\"3\"><Other/></Ayarlar>");
    QTest::newRow("MentalMultiplication one level too deep")
        << true << QByteArray("<Ayarlar language=\"3\"><X><MentalMultiplication/></X></Ayarlar>");
    QTest::newRow("control character XML forbids")
        << true << QByteArray("<Ayarlar language=\"3\" not=\"a\x01z\"><MentalMultiplication/></Ayarlar>");
    QTest::newRow("reference to a control character XML forbids")
        << true << QByteArray("<Ayarlar language=\"3\" not=\"a&#1;z\"><MentalMultiplication/></Ayarlar>");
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
    const Choices chosen{LeftToRight, 10, 1, false, 5};
    const QByteArray values = "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\"";
    QTest::newRow("single quotes in the declaration")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?><Ayarlar language='2'><MentalMultiplication " + values
                      + "/></Ayarlar>")
        << chosen << 2;
    QTest::newRow("UTF-8 byte-order mark") << QByteArray(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?><Ayarlar language=\"1\"><MentalMultiplication " + values + "/></Ayarlar>")
                                           << chosen << 1;
    QTest::newRow("CRLF line ends and indentation")
        << QByteArray("<?xml version=\"1.0\"?>\r\n<Ayarlar language=\"1\">\r\n\t<MentalMultiplication " + values
                      + "/>\r\n</Ayarlar>\r\n")
        << chosen << 1;
    QTest::newRow("extra attributes and elements with Latin-5 text") << QByteArray("<Ayarlar language=\"1\" kullan\xFD"
                                                                                   "c\xFD=\"\xDE"
                                                                                   "ule\"><Not>\xE7"
                                                                                   "ok g\xFCzel</Not>"
                                                                                   "<MentalMultiplication "
                                                                                   + values
                                                                                   + " renk=\"ye\xFE"
                                                                                     "il\"/><Son/></Ayarlar>")
                                                                     << chosen << 1;
    QTest::newRow("missing language reads as 1")
        << QByteArray("<Ayarlar><MentalMultiplication " + values + "/></Ayarlar>") << chosen << 1;
    QTest::newRow("non-integer language reads as 1")
        << QByteArray("<Ayarlar language=\"tr\"><MentalMultiplication " + values + "/></Ayarlar>") << chosen << 1;
    QTest::newRow("format 2 with 9 x 9 stays format 2")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication set01=\"0\" set02=\"6\" set03=\"2\" "
                      "set04=\"0\" set05=\"60\"/></Ayarlar>")
        << Choices{RightToLeft, 9, 2, true, 60} << 1;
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

void TestSettingsFile::wideFilesAreRead_data()
{
    QTest::addColumn<QStringConverter::Encoding>("encoding");
    QTest::addColumn<bool>("mark");
    QTest::newRow("UTF-16 little endian with its mark") << QStringConverter::Utf16LE << true;
    QTest::newRow("UTF-16 little endian without a mark") << QStringConverter::Utf16LE << false;
    QTest::newRow("UTF-16 big endian with its mark") << QStringConverter::Utf16BE << true;
    QTest::newRow("UTF-16 big endian without a mark") << QStringConverter::Utf16BE << false;
}

// Guards a UTF-16 settings.xml (as an editor may save it) silently replaced
// by the defaults: its choices and language are read, the file is left as it
// is until START, which writes it in the program's own encoding with its
// extra content and Turkish letters kept.
void TestSettingsFile::wideFilesAreRead()
{
    QFETCH(QStringConverter::Encoding, encoding);
    QFETCH(bool, mark);
    const QString text = QString::fromUtf8(
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Ayarlar language=\"2\" kullan\u0131c\u0131=\"\u015Eule\">"
        "<MentalMultiplication set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\"/></Ayarlar>\r\n");
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    const QByteArray content = encoder.encode(text);
    writeFile(m_path, content.toStdString());

    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(file.choices(), (Choices{LeftToRight, 10, 1, false, 5}));
    QCOMPARE(file.settingsLanguage(), 2);
    QCOMPARE(QByteArray::fromStdString(readFile(m_path)), content);

    file.storeSettings(Choices{RightToLeft, 5, 2, true, 30}, 1);
    QCOMPARE(QByteArray::fromStdString(readFile(m_path)),
             QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<Ayarlar language=\"2\" kullan\xFD"
                        "c\xFD=\"\xDEule\"><MentalMultiplication set01=\"0\" set02=\"2\" set03=\"2\" set04=\"0\" "
                        "set05=\"30\"/></Ayarlar>\n"));
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), (Choices{RightToLeft, 5, 2, true, 30}));
    QCOMPARE(reread.settingsLanguage(), 2);
}

void TestSettingsFile::badValuesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<Choices>("shown");
    QTest::newRow("all missing") << QByteArray("") << Choices{};
    QTest::newRow("all empty") << QByteArray("set01=\"\" set02=\"\" set03=\"\" set04=\"\" set05=\"\"") << Choices{};
    QTest::newRow("not whole numbers") << QByteArray(
        "set01=\"x\" set02=\"5.0\" set03=\" 1\" set04=\"1e0\" set05=\"sixty\"")
                                       << Choices{};
    QTest::newRow("outside their lists") << QByteArray("set01=\"2\" set02=\"8\" set03=\"0\" set04=\"-1\" set05=\"6\"")
                                         << Choices{};
    QTest::newRow("far outside") << QByteArray(
        "set01=\"99999999999\" set02=\"-3\" set03=\"3\" set04=\"2\" set05=\"060\"")
                                 << Choices{};
    QTest::newRow("good ones stay beside bad ones")
        << QByteArray("set01=\"1\" set02=\"abc\" set03=\"2\" set04=\"7\" set05=\"3\"")
        << Choices{LeftToRight, 8, 2, true, 3};
    QTest::newRow("ends of every range") << QByteArray("set01=\"1\" set02=\"0\" set03=\"2\" set04=\"1\" set05=\"3\"")
                                         << Choices{LeftToRight, 3, 2, false, 3};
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
    writeFile(m_path,
              "<?xml version='1.0' encoding='iso-8859-9'?><Ayarlar language=\"7\"><MentalMultiplication "
              "set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" set05=\"60\" extra=\"e\"/></Ayarlar>");
    SettingsFile file(m_path);
    file.loadSettings();
    file.storeSettings(Choices{LeftToRight, 10, 1, false, 5}, 1);
    QCOMPARE(QString::fromStdString(readFile(m_path)),
             QString("<?xml version='1.0' encoding='iso-8859-9'?><Ayarlar language=\"7\"><MentalMultiplication "
                     "set01=\"1\" set02=\"7\" set03=\"1\" set04=\"1\" set05=\"5\" extra=\"e\"/></Ayarlar>"));
    file.storeSettings(Choices{RightToLeft, 3, 2, true, 3}, 1);
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), (Choices{RightToLeft, 3, 2, true, 3}));
    QCOMPARE(reread.settingsLanguage(), 7);
}

// Guards the stageOpen gate: without a stage the document is saved as it is.
void TestSettingsFile::storeWithoutStageOnlySaves()
{
    SettingsFile file(m_path);
    file.loadSettings();
    std::filesystem::remove(m_path);
    file.storeSettings(Choices{LeftToRight, 4, 2, false, 4}, 0);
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
    QCOMPARE(settings::settingsFolder(tmp / "kalvoret", nullptr, nullptr, {}), tmp);
    QCOMPARE(settings::settingsFolder("/proc/kalvoret", (tmp / "xdg").c_str(), "/nonexistent", {}),
             tmp / "xdg" / "kalvoret");
    QVERIFY(std::filesystem::is_directory(tmp / "xdg" / "kalvoret"));
    QCOMPARE(settings::settingsFolder("/proc/kalvoret", "", tmp.c_str(), {}), tmp / ".config" / "kalvoret");
    QCOMPARE(settings::settingsFolder("/proc/kalvoret", "relative/path", tmp.c_str(), {}),
             tmp / ".config" / "kalvoret");
    QVERIFY(std::filesystem::is_directory(tmp / ".config" / "kalvoret"));
}

void TestSettingsFile::settingsFolderChoice_data()
{
    // Paths start at the test's folder, written "{tmp}"; a null text is an
    // unset variable.
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<QByteArray>("xdgConfigHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QByteArray>("accountHome");
    QTest::addColumn<QByteArray>("chosen");
    const QByteArray latin5 = "{tmp}/program-\xDE\xFD\xF0";
    QTest::newRow("program folder named in Latin-5 bytes")
        << latin5 + "/kalvoret" << QByteArray() << QByteArray() << QByteArray() << latin5;
    QTest::newRow("program file unknown") << QByteArray("") << QByteArray("{tmp}/xdg") << QByteArray() << QByteArray()
                                          << QByteArray("{tmp}/xdg/kalvoret");
    QTest::newRow("relative program file") << QByteArray("bin/kalvoret") << QByteArray("{tmp}/xdg") << QByteArray()
                                           << QByteArray() << QByteArray("{tmp}/xdg/kalvoret");
    QTest::newRow("program folder nobody may write")
        << QByteArray("{tmp}/locked/kalvoret") << QByteArray("{tmp}/xdg") << QByteArray() << QByteArray()
        << QByteArray("{tmp}/xdg/kalvoret");
    QTest::newRow("relative XDG_CONFIG_HOME, absolute HOME")
        << QByteArray("/proc/kalvoret") << QByteArray("xdg") << QByteArray("{tmp}/home") << QByteArray("{tmp}/account")
        << QByteArray("{tmp}/home/.config/kalvoret");
    QTest::newRow("HOME unset, home in the password database")
        << QByteArray("/proc/kalvoret") << QByteArray() << QByteArray() << QByteArray("{tmp}/account")
        << QByteArray("{tmp}/account/.config/kalvoret");
    QTest::newRow("HOME relative, home in the password database")
        << QByteArray("/proc/kalvoret") << QByteArray() << QByteArray("home") << QByteArray("{tmp}/account")
        << QByteArray("{tmp}/account/.config/kalvoret");
    QTest::newRow("HOME empty, home in the password database")
        << QByteArray("/proc/kalvoret") << QByteArray("") << QByteArray("") << QByteArray("{tmp}/account")
        << QByteArray("{tmp}/account/.config/kalvoret");
    QTest::newRow("HOME unset, no home anywhere")
        << QByteArray("/proc/kalvoret") << QByteArray() << QByteArray() << QByteArray() << QByteArray("");
    QTest::newRow("HOME relative, relative home in the password database")
        << QByteArray("/proc/kalvoret") << QByteArray() << QByteArray(".") << QByteArray("home") << QByteArray("");
}

// Guards the folder choice: a program folder whose name is not UTF-8 is used
// as it is (not lost to a relative path), and without a usable HOME the
// password database's home, or nothing at all (memory), never a relative folder.
void TestSettingsFile::settingsFolderChoice()
{
    QFETCH(QByteArray, executable);
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, accountHome);
    QFETCH(QByteArray, chosen);
    const QByteArray tmp = QByteArray::fromStdString(m_folder.native());
    auto expand = [&](QByteArray text) { return text.isNull() ? text : text.replace("{tmp}", tmp); };
    std::filesystem::create_directory(m_folder / "program-\xDE\xFD\xF0");
    std::filesystem::create_directory(m_folder / "locked");
    std::filesystem::permissions(m_folder / "locked", std::filesystem::perms(0555));
    const QByteArray xdg = expand(xdgConfigHome);
    const QByteArray homeText = expand(home);

    const std::filesystem::path folder = settings::settingsFolder(
        expand(executable).toStdString(), xdg.isNull() ? nullptr : xdg.constData(),
        homeText.isNull() ? nullptr : homeText.constData(), expand(accountHome).toStdString());

    QCOMPARE(QByteArray::fromStdString(folder.native()), expand(chosen));
    QVERIFY(folder.empty() || folder.is_absolute());
    QVERIFY(folder.empty() || std::filesystem::is_directory(folder));
}

// Guards against a probe file made and removed beside the program at every
// start: judging the folder must leave it untouched, to its change time.
void TestSettingsFile::settingsFolderCreatesNothing()
{
    const std::filesystem::path program = m_folder / "program";
    std::filesystem::create_directory(program);
    const auto anHourAgo = std::filesystem::last_write_time(program) - std::chrono::hours(1);
    std::filesystem::last_write_time(program, anHourAgo);
    QCOMPARE(settings::settingsFolder(program / "kalvoret", nullptr, nullptr, {}), program);
    QVERIFY(std::filesystem::last_write_time(program) == anHourAgo);
    QVERIFY(entryNames(program).empty());
}

void TestSettingsFile::installedIntoSystem_data()
{
    // "{tmp}" is the test's folder, where the package's list of files names
    // {tmp}/packaged/kalvoret and the folder /srv/games.
    QTest::addColumn<QByteArray>("executable");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the package's place") << QByteArray("/usr/bin/kalvoret") << true;
    QTest::newRow("installed by hand under /usr/local") << QByteArray("/usr/local/bin/kalvoret") << true;
    QTest::newRow("a program folder under /opt") << QByteArray("/opt/kalvoret/bin/kalvoret") << true;
    QTest::newRow("a top-level system folder") << QByteArray("/bin/kalvoret") << true;
    QTest::newRow("a path through dot-dot into /usr") << QByteArray("/home/../usr/games/kalvoret") << true;
    QTest::newRow("a file the package installed elsewhere") << QByteArray("{tmp}/packaged/kalvoret") << true;
    QTest::newRow("a build in a user's folder") << QByteArray("/home/ann/src/kalvoret/build/src/app/kalvoret") << false;
    QTest::newRow("usr and opt below a user's folder") << QByteArray("/home/ann/usr/opt/kalvoret") << false;
    QTest::newRow("a folder whose name only starts like usr") << QByteArray("/usrdata/kalvoret") << false;
    QTest::newRow("a path through dot-dot out of /usr") << QByteArray("/usr/../home/ann/kalvoret") << false;
    QTest::newRow("a folder the package's list names, not the program") << QByteArray("/srv/games/kalvoret") << false;
    QTest::newRow("beside a file the package installed") << QByteArray("{tmp}/packaged/kalvoret-copy") << false;
    QTest::newRow("a relative path") << QByteArray("usr/bin/kalvoret") << false;
}

// Guards the installed program writing settings.xml into the system folder it
// runs from (as root, /usr/bin is writable and the file outlived the package's
// removal), and a user's own build or copy losing its settings beside itself.
void TestSettingsFile::installedIntoSystem()
{
    QFETCH(QByteArray, executable);
    QFETCH(bool, installed);
    const QByteArray tmp = QByteArray::fromStdString(m_folder.native());
    const std::filesystem::path list = m_folder / "kalvoret.list";
    writeFile(list,
              "/.\n/srv\n/srv/games\n" + m_folder.native() + "/packaged\n" + m_folder.native()
                  + "/packaged/kalvoret\n");
    QCOMPARE(settings::installedIntoSystem(executable.replace("{tmp}", tmp).toStdString(), list), installed);
}

// Guards the folder choice for an installed program: even where it may write
// (root's case), settings.xml goes to the configuration folder.
void TestSettingsFile::installedProgramWritesNothingBesideItself()
{
    const std::filesystem::path program = m_folder / "packaged";
    std::filesystem::create_directory(program);
    const std::filesystem::path list = m_folder / "kalvoret.list";
    writeFile(list, (program / "kalvoret").native() + "\n");
    QCOMPARE(settings::settingsFolder(program / "kalvoret", (m_folder / "xdg").c_str(), nullptr, {}, list),
             m_folder / "xdg" / "kalvoret");
    QVERIFY(entryNames(program).empty());
    QCOMPARE(settings::settingsFolder(program / "kalvoret", (m_folder / "xdg").c_str(), nullptr, {},
                                      m_folder / "no-such.list"),
             program);
}

// Guards the real process: the file goes beside the executable as the kernel
// names it, by an absolute path.
void TestSettingsFile::settingsFilePathIsBesideThisProgram()
{
    const std::filesystem::path program = std::filesystem::canonical(program_invocation_name).parent_path();
    if (!platform::folderIsWritable(program)
        || settings::installedIntoSystem(program / "tst_settingsfile", settings::packageFileList))
        QSKIP("the test program's folder is not writable or is a system folder, so the settings would go elsewhere");
    QCOMPARE(settings::settingsFilePath(), program / "settings.xml");
}

void TestSettingsFile::noFolderKeepsSettingsInMemory_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("no folder known") << QByteArray("");
    QTest::newRow("relative path") << QByteArray("settings.xml");
}

// Guards against settings written relative to the working folder: without a
// folder they live in memory, said once, and the program runs on.
void TestSettingsFile::noFolderKeepsSettingsInMemory()
{
    QFETCH(QByteArray, path);
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
    StderrCapture said(std::filesystem::path(m_logDir->path().toStdString()) / "stderr");
    SettingsFile file(path.toStdString());
    file.loadSettings();
    QCOMPARE(file.choices(), Choices{});
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);
    const QStringList lines = said.lines();
    std::filesystem::current_path(working);

    QCOMPARE(file.choices(), (Choices{LeftToRight, 10, 2, false, 5}));
    QVERIFY(!file.keptInMemory().empty());
    QVERIFY(entryNames(m_folder).empty());
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains("in memory"), qPrintable(lines[0]));
}

void TestSettingsFile::oddFilesAreNotReadNorWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to a FIFO") << "fifo link";
    QTest::newRow("link to /dev/zero") << "/dev/zero";
    QTest::newRow("link to /dev/null") << "/dev/null";
    QTest::newRow("folder") << "folder";
    QTest::newRow("one byte over the size limit") << "large";
}

// Guards start-up against files that are not ours to read: a FIFO must not
// block it, a device must not be read without end, a huge file must not be
// read at all; the defaults are used for the run, the reason is said once, and
// the thing on disk is never written over.
void TestSettingsFile::oddFilesAreNotReadNorWritten()
{
    QFETCH(QString, kind);
    const std::filesystem::path fifo = m_folder / (kind == "fifo" ? "settings.xml" : "elsewhere");
    std::string large;
    if (kind.startsWith("fifo"))
        QCOMPARE(::mkfifo(fifo.c_str(), 0644), 0);
    if (kind == "fifo link")
        std::filesystem::create_symlink(fifo, m_path);
    if (kind.startsWith("/dev/"))
        std::filesystem::create_symlink(kind.toStdString(), m_path);
    if (kind == "folder")
        std::filesystem::create_directory(m_path);
    if (kind == "large") {
        large = paddedFile(settings::maxSettingsBytes + 1);
        writeFile(m_path, large);
    }
    const std::vector<std::string> before = entryNames(m_folder);
    const auto type = std::filesystem::symlink_status(m_path).type();

    StderrCapture said(std::filesystem::path(m_logDir->path().toStdString()) / "stderr");
    SettingsFile file(m_path);
    // Loaded aside: should the load wait on the FIFO, a writer comes and goes
    // so the test ends and reports it.
    auto loading = std::async(std::launch::async, [&file] { file.loadSettings(); });
    if (loading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        loading.wait();
        QFAIL("loading the settings waited on the FIFO");
    }
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);
    const bool saved = file.saveSettings();
    const QStringList lines = said.lines();

    QCOMPARE(file.choices(), (Choices{LeftToRight, 10, 2, false, 5}));
    QVERIFY(!saved);
    QVERIFY(!file.keptInMemory().empty());
    QVERIFY(std::filesystem::symlink_status(m_path).type() == type);
    QVERIFY(entryNames(m_folder) == before);
    if (kind.startsWith("/dev/"))
        QCOMPARE(QString::fromStdString(std::filesystem::read_symlink(m_path).string()), kind);
    if (kind == "large")
        QVERIFY(readFile(m_path) == large);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QString::fromStdString(m_path.string())), qPrintable(lines[0]));
}

// Guards the size limit from the other side: a file of exactly the limit is
// still read and used.
void TestSettingsFile::fileAtTheSizeLimitIsRead()
{
    const std::string content = paddedFile(settings::maxSettingsBytes);
    writeFile(m_path, content);
    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(file.choices(), paddedChoices);
    QVERIFY(file.keptInMemory().empty());
    QVERIFY(readFile(m_path) == content);
}

void TestSettingsFile::savesThroughLinks_data()
{
    // settings.xml links to `link`; when `hop` is given, `link` is itself a
    // link with that text. `target` is the file that finally holds the values,
    // from the test's folder. "{tmp}" is the test's folder.
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("hop");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("exists");
    QTest::newRow("link beside its target") << "real.xml"
                                            << ""
                                            << "real.xml" << true;
    QTest::newRow("relative link into another folder") << "data/settings.xml"
                                                       << ""
                                                       << "data/settings.xml" << true;
    QTest::newRow("absolute link") << "{tmp}/data/settings.xml"
                                   << ""
                                   << "data/settings.xml" << true;
    QTest::newRow("chain of two links") << "hop.xml"
                                        << "data/settings.xml"
                                        << "data/settings.xml" << true;
    QTest::newRow("link to a file not made yet") << "data/new.xml"
                                                 << ""
                                                 << "data/new.xml" << false;
}

// Guards against a link replaced by a plain file: the save replaces the
// link's final target, in the target's own folder, and every link stays.
void TestSettingsFile::savesThroughLinks()
{
    QFETCH(QString, link);
    QFETCH(QString, hop);
    QFETCH(QString, target);
    QFETCH(bool, exists);
    const QString tmp = QString::fromStdString(m_folder.string());
    std::filesystem::create_directory(m_folder / "data");
    if (exists)
        writeFile(m_folder / target.toStdString(),
                  valuesFile("set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" set05=\"60\""));
    const std::filesystem::path linkText = QString(link).replace("{tmp}", tmp).toStdString();
    std::filesystem::create_symlink(linkText, m_path);
    if (!hop.isEmpty())
        std::filesystem::create_symlink(hop.toStdString(), m_folder / link.toStdString());

    SettingsFile file(m_path);
    file.loadSettings();
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);

    QVERIFY(std::filesystem::is_symlink(m_path));
    QCOMPARE(std::filesystem::read_symlink(m_path), linkText);
    if (!hop.isEmpty())
        QCOMPARE(std::filesystem::read_symlink(m_folder / link.toStdString()), hop.toStdString());
    QVERIFY(std::filesystem::is_regular_file(std::filesystem::symlink_status(m_folder / target.toStdString())));
    SettingsFile reread(m_folder / target.toStdString());
    reread.loadSettings();
    QCOMPARE(reread.choices(), (Choices{LeftToRight, 10, 2, false, 5}));
    for (const auto &folder : {m_folder, m_folder / "data"}) {
        for (const std::string &name : entryNames(folder))
            QVERIFY2(name.front() != '.', name.c_str());
    }
}

void TestSettingsFile::savesKeepTheMode_data()
{
    QTest::addColumn<int>("mode");  // -1: no file yet
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    QTest::newRow("0600 stays 0600") << 0600 << 022 << 0600;
    QTest::newRow("0640 stays 0640") << 0640 << 022 << 0640;
    QTest::newRow("0664 stays 0664 under umask 077") << 0664 << 077 << 0664;
    QTest::newRow("new file under umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file under umask 027") << -1 << 027 << 0640;
    QTest::newRow("new file under umask 077") << -1 << 077 << 0600;
}

// Guards against every save resetting the file to 0644: an existing file keeps
// its mode, a new one gets 0666 less the umask.
void TestSettingsFile::savesKeepTheMode()
{
    QFETCH(int, mode);
    QFETCH(int, mask);
    QFETCH(int, expected);
    if (mode >= 0) {
        writeFile(m_path, defaultFile);
        std::filesystem::permissions(m_path, std::filesystem::perms(mode));
    }
    const mode_t oldMask = ::umask(static_cast<mode_t>(mask));
    SettingsFile file(m_path);
    file.loadSettings();
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);
    ::umask(oldMask);
    QCOMPARE(int(permissionsOf(m_path)), expected);
}

void TestSettingsFile::readOnlyFileIsNotReplaced_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("inBackground");
    QTest::newRow("read-only for everyone") << 0444 << false;
    QTest::newRow("read-only, for its owner only") << 0400 << false;
    QTest::newRow("read-only for owner and group") << 0440 << false;
    QTest::newRow("read-only, saves in the background") << 0444 << true;
}

// Guards a file the user made read-only: it is read, never replaced, its mode
// stays, the failed save is said once however often START is pressed, and
// the program runs on with the screen's values. (No write bit counts as
// read-only even for root, so this holds for every user.)
void TestSettingsFile::readOnlyFileIsNotReplaced()
{
    QFETCH(int, mode);
    QFETCH(bool, inBackground);
    const std::string content = valuesFile("set01=\"1\" set02=\"2\" set03=\"2\" set04=\"1\" set05=\"10\"");
    writeFile(m_path, content);
    std::filesystem::permissions(m_path, std::filesystem::perms(mode));

    StderrCapture said(std::filesystem::path(m_logDir->path().toStdString()) / "stderr");
    SettingsFile file(m_path);
    if (inBackground)
        file.saveInBackground();
    file.loadSettings();
    const Choices loaded = file.choices();
    file.storeSettings(Choices{RightToLeft, 10, 1, true, 5}, 1);
    file.storeSettings(Choices{RightToLeft, 10, 1, true, 5}, 1);
    const bool saved = file.saveSettings();
    const QStringList lines = said.lines();

    QCOMPARE(loaded, (Choices{LeftToRight, 5, 2, false, 10}));
    QVERIFY(!saved);
    QCOMPARE(file.choices(), (Choices{RightToLeft, 10, 1, true, 5}));
    QCOMPARE(QString::fromStdString(readFile(m_path)), QString::fromStdString(content));
    QCOMPARE(int(permissionsOf(m_path)), mode);
    QCOMPARE(entryNames(m_folder), std::vector<std::string>{"settings.xml"});
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains("read-only"), qPrintable(lines[0]));
}

void TestSettingsFile::staleTemporariesAreRemoved_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kind");  // file, locked (a save is writing it), folder, link
    QTest::addColumn<bool>("removed");
    QTest::newRow("ours, left by a killed save") << QByteArray(".settings.xml.kalvoret-Ab3dE9.tmp") << "file" << true;
    QTest::newRow("ours, all digits") << QByteArray(".settings.xml.kalvoret-012345.tmp") << "file" << true;
    QTest::newRow("ours, while a save writes it")
        << QByteArray(".settings.xml.kalvoret-Ab3dE9.tmp") << "locked" << false;
    QTest::newRow("five letters") << QByteArray(".settings.xml.kalvoret-Ab3dE.tmp") << "file" << false;
    QTest::newRow("seven letters") << QByteArray(".settings.xml.kalvoret-Ab3dE9x.tmp") << "file" << false;
    QTest::newRow("punctuation among the letters")
        << QByteArray(".settings.xml.kalvoret-Ab-dE9.tmp") << "file" << false;
    QTest::newRow("another ending") << QByteArray(".settings.xml.kalvoret-Ab3dE9.tmp~") << "file" << false;
    QTest::newRow("the user's own backup") << QByteArray(".settings.xml.Ab3dE9") << "file" << false;
    QTest::newRow("another file's") << QByteArray(".other.xml.kalvoret-Ab3dE9.tmp") << "file" << false;
    QTest::newRow("without the leading dot") << QByteArray("settings.xml.kalvoret-Ab3dE9.tmp") << "file" << false;
    QTest::newRow("a folder of that name") << QByteArray(".settings.xml.kalvoret-Ab3dE9.tmp") << "folder" << false;
    QTest::newRow("a link of that name") << QByteArray(".settings.xml.kalvoret-Ab3dE9.tmp") << "link" << false;
}

// Guards against temporary files a killed save leaves for ever: ours are
// removed at start-up and at every save; nothing else is, however alike its
// name, nor a temporary file a save is still writing.
void TestSettingsFile::staleTemporariesAreRemoved()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    writeFile(m_path, defaultFile);
    writeFile(m_folder / "kept.txt", "x");
    const std::filesystem::path entry = m_folder / name.toStdString();
    int lock = -1;
    auto make = [&] {
        if (kind == "folder") {
            std::filesystem::create_directory(entry);
        } else if (kind == "link") {
            std::filesystem::create_symlink("kept.txt", entry);
        } else {
            writeFile(entry, "<Ayarlar/>");
            if (kind == "locked") {
                lock = ::open(entry.c_str(), O_RDONLY);
                ::flock(lock, LOCK_EX);
            }
        }
    };
    auto present = [&] { return std::filesystem::exists(std::filesystem::symlink_status(entry)); };

    make();
    SettingsFile file(m_path);
    file.loadSettings();
    const bool keptAtLoad = present();
    std::filesystem::remove(entry);
    if (lock >= 0)
        ::close(lock);
    make();
    QVERIFY(file.saveSettings());
    const bool keptAtSave = present();
    if (lock >= 0)
        ::close(lock);

    QCOMPARE(keptAtLoad, !removed);
    QCOMPARE(keptAtSave, !removed);
    QVERIFY(std::filesystem::exists(m_folder / "kept.txt"));
}

void TestSettingsFile::extraContentRoundTripsExactly_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("character references in extra attributes and text")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\" ad=\"Kal&#305;n &amp; "
                      "&#x131;nce\"><Not>&#231;ok &lt;g&#252;zel&gt;</Not><MentalMultiplication set01=\"0\" "
                      "set02=\"5\" set03=\"1\" set04=\"0\" set05=\"60\" not=\"a&#9;b&#10;c&#13;\"/></Ayarlar>\n")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>\n<Ayarlar language=\"1\" ad=\"Kal&#305;n &amp; "
                      "&#x131;nce\"><Not>&#231;ok &lt;g&#252;zel&gt;</Not><MentalMultiplication set01=\"1\" "
                      "set02=\"7\" set03=\"2\" set04=\"1\" set05=\"5\" not=\"a&#9;b&#10;c&#13;\"/></Ayarlar>\n");
    QTest::newRow("DOCTYPE with an entity used in text and attributes")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<!DOCTYPE Ayarlar [\n  <!ENTITY yazar "
                      "\"Kalvoret\">\n]>\n<Ayarlar language='1' yazan='&yazar;'>&yazar; <MentalMultiplication "
                      "set01='0' set02='5' set03='1' set04='0' set05='60'/></Ayarlar>")
        << QByteArray("<?xml version='1.0' encoding='iso-8859-9'?>\n<!DOCTYPE Ayarlar [\n  <!ENTITY yazar "
                      "\"Kalvoret\">\n]>\n<Ayarlar language='1' yazan='&yazar;'>&yazar; <MentalMultiplication "
                      "set01='1' set02='7' set03='2' set04='1' set05='5'/></Ayarlar>");
    QTest::newRow("comments, CDATA, spacing inside tags")
        << QByteArray("<Ayarlar  language = \"1\" >\r\n<!-- not -->\r\n<![CDATA[<x>&]]><MentalMultiplication\r\n"
                      "   set05=\"60\"  set01=\"0\" set02=\"5\" set03=\"1\" set04=\"0\" />\r\n</Ayarlar >\r\n")
        << QByteArray("<Ayarlar  language = \"1\" >\r\n<!-- not -->\r\n<![CDATA[<x>&]]><MentalMultiplication\r\n"
                      "   set05=\"5\"  set01=\"1\" set02=\"7\" set03=\"2\" set04=\"1\" />\r\n</Ayarlar >\r\n");
    QTest::newRow("missing values are added after the others")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication set02=\"5\" keep=\"&#305;\"/></Ayarlar>")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication set02=\"7\" keep=\"&#305;\" set01=\"1\" "
                      "set03=\"2\" set04=\"1\" set05=\"5\"/></Ayarlar>");
    QTest::newRow("element without attributes gets them")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication></MentalMultiplication></Ayarlar>")
        << QByteArray("<Ayarlar language=\"1\"><MentalMultiplication set01=\"1\" set02=\"7\" set03=\"2\" set04=\"1\" "
                      "set05=\"5\"></MentalMultiplication></Ayarlar>");
}

// Guards the extra content of a file through START: character and entity
// references, a DOCTYPE, comments, quotes and spacing come back byte for
// byte; only our five values change.
void TestSettingsFile::extraContentRoundTripsExactly()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, saved);
    writeFile(m_path, content.toStdString());
    SettingsFile file(m_path);
    file.loadSettings();
    QCOMPARE(QByteArray::fromStdString(readFile(m_path)), content);
    file.storeSettings(Choices{LeftToRight, 10, 2, false, 5}, 1);
    QCOMPARE(QByteArray::fromStdString(readFile(m_path)), saved);
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), (Choices{LeftToRight, 10, 2, false, 5}));
}

// Guards the saves written on another thread: none is lost, the file ends
// with the last one made (never an earlier one written after it), the saves
// still waiting are written before the settings go, and no temporary is left.
void TestSettingsFile::backgroundSavesEndWithTheLastOne()
{
    const Choices last{LeftToRight, 10, 1, false, 5};
    std::string lastDocument;
    {
        SettingsFile file(m_path);
        file.saveInBackground();
        // No file yet: the defaults are saved, then each START's values.
        file.loadSettings();
        for (int digits = 3; digits <= 10; ++digits)
            file.storeSettings(Choices{LeftToRight, digits, 1, false, 5}, 1);
        lastDocument = file.settingsDocument().toBytes();
    }
    QCOMPARE(readFile(m_path), lastDocument);
    SettingsFile reread(m_path);
    reread.loadSettings();
    QCOMPARE(reread.choices(), last);
    QCOMPARE(entryNames(m_folder), std::vector<std::string>{"settings.xml"});
}

QTEST_APPLESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
