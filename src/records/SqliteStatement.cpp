#include "records/SqliteStatement.h"

namespace records::sql {

int execute(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

std::optional<std::string> firstText(sqlite3 *db, const char *sql, int &rc)
{
    Statement statement(db, sql);
    if (!statement.prepared()) {
        rc = statement.prepareCode();
        return std::nullopt;
    }
    rc = statement.step();
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return statement.text(0);
    }
    if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
        return std::string();
    }
    return std::nullopt;
}

bool isBusy(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string message(sqlite3 *db, int rc)
{
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

}  // namespace records::sql
