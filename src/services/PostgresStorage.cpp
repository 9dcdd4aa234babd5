// PostgreSQL backend over libpq: prepared statements per connection, parameters sent out of line (text,
// bytes as binary), results read as text.
#include <libpq-fe.h>

#include <cstring>

#include "StorageBackends.h"

namespace gameservices {
namespace {

// SQLSTATE classes worth running the transaction again for: serialisation failures, deadlocks, and a
// connection that went away (the pool then opens a new one).
bool Retryable(const char* state) {
    if (!state) return true;
    return std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0 ||
           std::strncmp(state, "08", 2) == 0 || std::strcmp(state, "57P01") == 0;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

class PostgresSession : public StorageSession {
public:
    PostgresSession(const std::string& conninfo, const std::vector<std::string>* queries) : queries(queries) {
        conn = PQconnectdb(conninfo.c_str());
        if (PQstatus(conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn);
            PQfinish(conn);
            throw StorageError("cannot connect to PostgreSQL: " + message, true);
        }
        // libpq would print the server's notices ("terminating connection ...") on standard error, in the
        // middle of the server's JSON log; a failure reaches the caller as an error anyway.
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
        prepared.assign(queries->size(), false);
        Execute("SET client_min_messages = warning");
        // Every statement here is a few index probes whose plan does not depend on the values; left to
        // itself PostgreSQL plans a rank's seven sub-queries again at each call (0.1 ms of CPU, three
        // times the query's own work) because the plan it would keep looks dearer on paper.
        Execute("SET plan_cache_mode = force_generic_plan");
        // A plan kept for any values guesses a level's share of the counts from the levels' number (a
        // fifth), and would read the whole table rather than the index for a board's total: 47,000 rows
        // at a million players, for the one or two it needs. Every statement here has an index to go by.
        Execute("SET enable_seqscan = off");
    }
    ~PostgresSession() override { PQfinish(conn); }

    void Begin(bool) override { Execute("BEGIN"); }
    void Commit() override { Execute("COMMIT"); }
    void Rollback() override { PQclear(PQexec(conn, "ROLLBACK")); }

    void Execute(const std::string& sql) override {
        PGresult* result = PQexec(conn, sql.c_str());
        Check(result);
        PQclear(result);
    }

    SqlRows Run(int id, const std::vector<SqlValue>& params) override {
        std::string name = "q" + std::to_string(id);
        if (!prepared.at(id)) {
            PGresult* result = PQprepare(conn, name.c_str(), queries->at(id).c_str(), 0, nullptr);
            Check(result);
            PQclear(result);
            prepared[id] = true;
        }
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        std::vector<int> lengths(params.size(), 0);
        std::vector<int> formats(params.size(), 0);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const SqlValue& value = params[i];
            if (auto* number = std::get_if<std::int64_t>(&value)) {
                texts[i] = std::to_string(*number);
                values[i] = texts[i].c_str();
            } else if (auto* text = std::get_if<std::string>(&value)) {
                values[i] = text->c_str();
            } else if (auto* bytes = std::get_if<Bytes>(&value)) {
                values[i] = bytes->bytes.data();
                lengths[i] = static_cast<int>(bytes->bytes.size());
                formats[i] = 1;
            }
        }
        PGresult* result = PQexecPrepared(conn, name.c_str(), static_cast<int>(params.size()), values.data(),
                                          lengths.data(), formats.data(), 0);
        Check(result);
        return Rows(result);
    }

    SqlRows Query(const std::string& sql) override {
        PGresult* result = PQexec(conn, sql.c_str());
        Check(result);
        return Rows(result);
    }

private:
    // Reads and frees a result.
    static SqlRows Rows(PGresult* result) {
        SqlRows rows;
        int count = PQntuples(result), columns = PQnfields(result);
        rows.rows.reserve(count);
        for (int r = 0; r < count; ++r) {
            std::vector<std::string> row(columns);
            for (int c = 0; c < columns; ++c) {
                const char* text = PQgetvalue(result, r, c);
                int size = PQgetlength(result, r, c);
                if (PQftype(result, c) == 17 && size >= 2 && text[0] == '\\' && text[1] == 'x') {
                    // bytea arrives in hex text form
                    row[c].resize((size - 2) / 2);
                    for (int b = 0; b < (size - 2) / 2; ++b)
                        row[c][b] =
                            static_cast<char>(HexValue(text[2 + 2 * b]) * 16 + HexValue(text[3 + 2 * b]));
                } else {
                    row[c].assign(text, size);
                }
            }
            rows.rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    void Check(PGresult* result) {
        ExecStatusType status = PQresultStatus(result);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        std::string message = std::string("PostgreSQL: ") + (primary ? primary : PQerrorMessage(conn));
        bool retry = Retryable(state) || PQstatus(conn) != CONNECTION_OK;
        PQclear(result);
        throw StorageError(message, retry);
    }

    PGconn* conn = nullptr;
    const std::vector<std::string>* queries;
    std::vector<bool> prepared;
};

class PostgresStorage : public Storage {
public:
    PostgresStorage(std::string conninfo, std::size_t size) : conninfo(std::move(conninfo)) {
        poolSize = size;
        PostgresSession probe(this->conninfo, &queries);
    }
    std::string Kind() const override { return "postgresql"; }
    void SetQueries(std::vector<std::string> list) override { queries = std::move(list); }
    std::string Dialect(const std::string& schema) const override {
        std::string text = schema;
        for (std::size_t at = text.find("{BLOB}"); at != std::string::npos; at = text.find("{BLOB}", at))
            text.replace(at, 6, "BYTEA");
        return text;
    }
    bool GroupsCommits() const override { return false; }
    int CounterShards() const override { return 16; }
    void LockSchema(StorageSession& session) override {
        session.Execute("SELECT pg_advisory_xact_lock(7405301)");
    }

protected:
    std::unique_ptr<StorageSession> Connect() override {
        return std::make_unique<PostgresSession>(conninfo, &queries);
    }

private:
    std::string conninfo;
    std::vector<std::string> queries;
};

}  // namespace

std::unique_ptr<Storage> OpenPostgresStorage(const std::string& conninfo, std::size_t poolSize) {
    return std::make_unique<PostgresStorage>(conninfo, poolSize);
}

}  // namespace gameservices
