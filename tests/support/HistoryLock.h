#pragma once

#include <filesystem>
#include <sqlite3.h>

// Another program's connection holding the history `file` with BEGIN
// EXCLUSIVE, as the sqlite3 tool does, until release() or its end.
class ExclusiveHolder
{
public:
    explicit ExclusiveHolder(const std::filesystem::path &file)
    {
        held = sqlite3_open(file.c_str(), &m_db) == SQLITE_OK
            && sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveHolder() { sqlite3_close_v2(m_db); }
    ExclusiveHolder(const ExclusiveHolder &) = delete;
    ExclusiveHolder &operator=(const ExclusiveHolder &) = delete;
    bool release() { return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool held = false;

private:
    sqlite3 *m_db = nullptr;
};
