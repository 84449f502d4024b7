#include "platform/ProcessMemory.h"

#include <QTest>

#include <cstring>
#include <sched.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const std::size_t pageSize = std::size_t(sysconf(_SC_PAGESIZE));

// Fresh pages shared with nobody, as a window's buffer is: none of them is
// in memory until written or taken.
class Mapping
{
public:
    explicit Mapping(std::size_t pages)
        : m_size(pages * pageSize), m_data(static_cast<unsigned char *>(mmap(nullptr, m_size, PROT_READ | PROT_WRITE,
                                                                             MAP_SHARED | MAP_ANONYMOUS, -1, 0)))
    {}
    ~Mapping() { munmap(m_data, m_size); }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;

    unsigned char *data() const { return m_data; }
    std::size_t size() const { return m_size; }

    // How many of the pages the system holds in memory.
    std::size_t residentPages() const
    {
        std::vector<unsigned char> resident(m_size / pageSize);
        if (mincore(m_data, m_size, resident.data()) != 0)
            return 0;
        std::size_t count = 0;
        for (unsigned char page : resident)
            count += page & 1;
        return count;
    }

private:
    std::size_t m_size;
    unsigned char *m_data;
};

}  // namespace

class TestProcessMemory : public QObject
{
    Q_OBJECT

private slots:
    void takesEveryPageOfTheRangeAndKeepsWhatTheyHold();
    void keepsWhatAnotherThreadWritesMeanwhile();
    void sparesTimeOnlyOnTheThreadThatAsks();
};

void TestProcessMemory::takesEveryPageOfTheRangeAndKeepsWhatTheyHold()
{
    Mapping mapping(100);
    QVERIFY(mapping.data() != MAP_FAILED);
    QCOMPARE(mapping.residentPages(), std::size_t(0));
    // Written before: two pages of the range and one outside it.
    std::memset(mapping.data() + 3 * pageSize, 0x5A, 10);
    std::memset(mapping.data() + 77 * pageSize + 100, 0xA5, pageSize);
    std::memset(mapping.data() + 99 * pageSize, 0x33, 1);

    // A range that neither starts nor ends on a page's edge: pages 1 to 98.
    const std::size_t start = pageSize + 40;
    const std::size_t end = 98 * pageSize + 7;
    if (!platform::takePages(mapping.data() + start, end - start))
        QSKIP("this system cannot take pages ahead");

    std::vector<unsigned char> resident(mapping.size() / pageSize);
    QCOMPARE(mincore(mapping.data(), mapping.size(), resident.data()), 0);
    QCOMPARE(resident[0] & 1, 0);
    for (std::size_t page = 1; page <= 98; ++page)
        QVERIFY2(resident[page] & 1, qPrintable(QStringLiteral("page %1").arg(page)));
    QCOMPARE(resident[99] & 1, 1);  // written before

    std::vector<unsigned char> expected(mapping.size(), 0);
    std::memset(expected.data() + 3 * pageSize, 0x5A, 10);
    std::memset(expected.data() + 77 * pageSize + 100, 0xA5, pageSize);
    std::memset(expected.data() + 99 * pageSize, 0x33, 1);
    QVERIFY(std::memcmp(mapping.data(), expected.data(), mapping.size()) == 0);
}

void TestProcessMemory::keepsWhatAnotherThreadWritesMeanwhile()
{
    // A painter filling a 4 MB buffer from its start while the pages are
    // taken from its end.
    Mapping mapping(1024);
    QVERIFY(mapping.data() != MAP_FAILED);
    bool taken = false;
    std::thread taking([&] { taken = platform::takePages(mapping.data(), mapping.size()); });
    for (std::size_t i = 0; i < mapping.size(); i += 64)
        std::memset(mapping.data() + i, int((i / 64) % 251), 64);
    taking.join();
    if (!taken)
        QSKIP("this system cannot take pages ahead");
    for (std::size_t i = 0; i < mapping.size(); i += 64)
        QCOMPARE(int(mapping.data()[i + 63]), int((i / 64) % 251));
    QCOMPARE(mapping.residentPages(), mapping.size() / pageSize);
}

void TestProcessMemory::sparesTimeOnlyOnTheThreadThatAsks()
{
    const int before = sched_getscheduler(0);
    int policy = -1;
    std::thread spare([&] {
        platform::runOnlyInSpareTime();
        policy = sched_getscheduler(0);
    });
    spare.join();
    QCOMPARE(policy, SCHED_IDLE);
    QCOMPARE(sched_getscheduler(0), before);
}

QTEST_APPLESS_MAIN(TestProcessMemory)
#include "tst_processmemory.moc"
