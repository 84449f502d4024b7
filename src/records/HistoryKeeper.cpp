#include "records/HistoryKeeper.h"

#include "platform/AtomicFile.h"
#include "records/SpareFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace records {

namespace {

// A spare file larger than this is no spare file of ours.
constexpr std::size_t maxSpareBytes = 64 * 1024 * 1024;

}  // namespace

HistoryKeeper::HistoryKeeper(std::filesystem::path file) : m_file(std::move(file)) {}

HistoryKeeper::~HistoryKeeper()
{
    finish();
}

std::filesystem::path HistoryKeeper::spareFilePath(const std::filesystem::path &historyFile)
{
    std::filesystem::path spare = historyFile;
    spare += ".unstored";
    return spare;
}

void HistoryKeeper::report(const std::string &message)
{
    if (m_reported.insert(message).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

bool HistoryKeeper::ready()
{
    if (m_db && m_db->isOpen())
        return true;
    // A newer program's history stays as it is for the whole run.
    if (m_db && m_db->problem() == HistoryProblem::Newer)
        return false;
    m_db = std::make_unique<HistoryDatabase>(m_file, busyTimeoutMs,
                                             [this](const std::string &message) { report(message); });
    if (!m_db->isOpen())
        return false;
    takeSpareFile();
    return true;
}

void HistoryKeeper::takeSpareFile()
{
    if (m_spareTaken || m_file.empty())
        return;
    m_spareTaken = true;
    const std::filesystem::path spare = spareFilePath(m_file);
    const platform::FileRead read = platform::readRegularFile(spare, maxSpareBytes);
    if (read.outcome == platform::ReadOutcome::Missing)
        return;
    const std::optional<std::vector<StageHistory>> stages
        = read.outcome == platform::ReadOutcome::Read ? stagesFromSpareText(read.bytes) : std::nullopt;
    if (!stages) {
        // Never stored half, nor written over at the end: set aside as a
        // broken history is, never replacing an earlier one.
        int error = 0;
        if (const std::optional<std::filesystem::path> aside = files::moveAside(spare, error))
            report("kalvoret: the unstored stages file " + spare.string() + " is not whole; it was moved to "
                   + aside->string());
        else
            report("kalvoret: the unstored stages file " + spare.string() + " is not whole and cannot be moved aside ("
                   + std::strerror(error) + ")");
        return;
    }
    // Played before any stage of this run.
    m_waiting.insert(m_waiting.begin(), stages->begin(), stages->end());
    m_fromSpare = stages->size();
    m_spareRead = files::identityOf(spare);
    if (m_fromSpare == 0)
        removeSpareFile();
}

void HistoryKeeper::removeSpareFile()
{
    // Only the file read: another program of ours ending meanwhile may have
    // put its own stages there (with ours, which then come twice rather
    // than never).
    const std::filesystem::path spare = spareFilePath(m_file);
    if (m_spareRead && files::identityOf(spare) == m_spareRead)
        ::unlink(spare.c_str());
    m_spareRead.reset();
}

void HistoryKeeper::hold(StageHistory stage)
{
    m_waiting.push_back(std::move(stage));
}

void HistoryKeeper::keep(StageHistory stage)
{
    hold(std::move(stage));
    storeWaiting();
}

bool HistoryKeeper::storeWaiting()
{
    if (!ready()) {
        if (m_waiting.empty())
            return true;
        report("kalvoret: stages wait in memory until the training history " + m_file.string() + " can be opened");
        m_whyWaiting = "the history cannot be opened";
        return false;
    }
    while (!m_waiting.empty()) {
        std::string why;
        if (m_db->tryStore(m_waiting.front(), why) != StoreOutcome::Stored) {
            m_whyWaiting = why;
            report("kalvoret: could not store a stage in the training history " + m_file.string() + " now (" + why
                   + "); it waits and is stored later");
            return false;
        }
        m_waiting.pop_front();
        if (m_fromSpare > 0 && --m_fromSpare == 0)
            removeSpareFile();
    }
    m_whyWaiting.clear();
    return true;
}

void HistoryKeeper::checkWholeOnce()
{
    if (m_checkedWhole || !database())
        return;
    m_checkedWhole = true;
    m_db->checkWhole();
}

HistoryDatabase *HistoryKeeper::readable()
{
    storeWaiting();
    return database();
}

RecordsSummary HistoryKeeper::summary(int digitCount, int questionFormat)
{
    return summary(StageType{digitCount, questionFormat});
}

RecordsSummary HistoryKeeper::summary(const StageType &type)
{
    HistoryDatabase *db = readable();
    return db ? db->summary(type) : RecordsSummary{};
}

std::vector<StageListEntry> HistoryKeeper::stageList(int digitCount, int questionFormat, int offset, int count)
{
    return stageList(StageType{digitCount, questionFormat}, offset, count);
}

std::vector<StageListEntry> HistoryKeeper::stageList(const StageType &type, int offset, int count)
{
    HistoryDatabase *db = readable();
    return db ? db->stageList(type, offset, count) : std::vector<StageListEntry>{};
}

std::vector<Mistake> HistoryKeeper::mistakes(int multiplicandDigits, int multiplierDigits, int count)
{
    HistoryDatabase *db = readable();
    return db ? db->mistakes(multiplicandDigits, multiplierDigits, count) : std::vector<Mistake>{};
}

std::vector<MistakeCount> HistoryKeeper::mistakeCounts()
{
    HistoryDatabase *db = readable();
    return db ? db->mistakeCounts() : std::vector<MistakeCount>{};
}

std::optional<int> HistoryKeeper::ladderStep()
{
    HistoryDatabase *db = readable();
    // Stages still waiting were played after every stored one.
    for (auto it = m_waiting.rbegin(); it != m_waiting.rend(); ++it)
        if (it->ladderNext)
            return it->ladderNext;
    return db ? db->ladderStep() : std::nullopt;
}

std::optional<StageHistory> HistoryKeeper::stage(std::int64_t id)
{
    HistoryDatabase *db = readable();
    return db ? db->stage(id) : std::nullopt;
}

std::vector<TypeRecord> HistoryKeeper::typeRecords()
{
    HistoryDatabase *db = readable();
    return db ? db->typeRecords() : std::vector<TypeRecord>{};
}

bool HistoryKeeper::exportCsv(const std::filesystem::path &file, std::string &why)
{
    HistoryDatabase *db = readable();
    if (!db) {
        why = "the history cannot be opened";
        if (!problemWhy().empty())
            why += " (" + problemWhy() + ")";
        return false;
    }
    return db->exportCsv(file, why);
}

bool HistoryKeeper::clear()
{
    m_waiting.clear();
    m_whyWaiting.clear();
    if (m_fromSpare > 0)
        removeSpareFile();
    m_fromSpare = 0;
    return ready() && m_db->clear();
}

void HistoryKeeper::finish()
{
    // A run that kept nothing leaves the file as it found it.
    if (m_waiting.empty() || storeWaiting())
        return;
    // Never opened this run: stages an earlier run left in the spare file
    // are kept with ours, not written over.
    takeSpareFile();
    const std::vector<StageHistory> left(m_waiting.begin(), m_waiting.end());
    const std::filesystem::path spare = spareFilePath(m_file);
    const platform::FileResult written = m_file.empty()
        ? platform::FileResult{false, "no folder is known for the training history"}
        : platform::writeOwnFileAtomically(spare, spareText(left));
    if (written)
        report("kalvoret: " + std::to_string(left.size()) + " stage(s) could not be stored in the training history "
               + m_file.string() + "; they are kept in " + spare.string() + " until the next run stores them");
    else
        report("kalvoret: " + std::to_string(left.size()) + " stage(s) could not be stored in the training history "
               + m_file.string() + " nor written to " + spare.string() + " (" + written.why + "); they are lost");
    m_waiting.clear();
    m_fromSpare = 0;
}

}  // namespace records
