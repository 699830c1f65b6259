#pragma once

#include "database.h"

#include <QString>

namespace server::storage {

// Where and how to reach the database: a SQLite file, or a PostgreSQL server given as
// postgresql://user[:password]@host[:port]/database[?schema=name].
struct DatabaseLocation
{
    Engine engine = Engine::Sqlite;

    QString sqliteFile;

    QString host;
    int port = 5432;
    QString user;
    QString password;  // empty: libpq's own sources (PGPASSWORD, ~/.pgpass)
    QString database;
    QString schema;  // empty: the database's default search path

    static DatabaseLocation sqlite(const QString& file);
    // Throws StorageError with a text that says what is wrong with the address.
    static DatabaseLocation postgres(const QString& url);

    // The address without the password, for logs and messages.
    QString display() const;
};

}  // namespace server::storage
