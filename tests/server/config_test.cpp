// Reading the command line, the database address and the schema steps.

#include <server/app/server_config.h>
#include <server/storage/database_location.h>
#include <server/storage/schema.h>

#include <QFile>

#include <gtest/gtest.h>

using namespace server;

TEST(ServerConfigTest, CommandLineOptions)
{
    app::ParsedArguments p = app::parseArguments({QStringLiteral("avalnutri-server")});
    ASSERT_TRUE(p.config);
    EXPECT_EQ(p.config->listenHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(p.config->port, 8512);
    EXPECT_FALSE(p.config->database);
    EXPECT_TRUE(p.config->effectiveDataDir().endsWith(QStringLiteral("/avalnutri-server")));
    EXPECT_EQ(p.config->effectiveTokenFile(),
              p.config->effectiveDataDir() + QStringLiteral("/token"));
    EXPECT_EQ(p.config->sqliteFile(),
              p.config->effectiveDataDir() + QStringLiteral("/avalnutri.sqlite"));

    p = app::parseArguments(
        {QStringLiteral("s"), QStringLiteral("--listen"), QStringLiteral("0.0.0.0:9000"),
         QStringLiteral("--data"), QStringLiteral("/var/lib/x"), QStringLiteral("--db"),
         QStringLiteral("postgresql://u@h:5433/d"), QStringLiteral("--token-file"),
         QStringLiteral("/etc/t"), QStringLiteral("--no-demo-patients")});
    ASSERT_TRUE(p.config);
    EXPECT_EQ(p.config->listenHost, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(p.config->port, 9000);
    EXPECT_EQ(p.config->sqliteFile(), QStringLiteral("/var/lib/x/avalnutri.sqlite"));
    EXPECT_EQ(*p.config->database, QStringLiteral("postgresql://u@h:5433/d"));
    EXPECT_EQ(p.config->effectiveTokenFile(), QStringLiteral("/etc/t"));
    EXPECT_FALSE(p.config->demoPatients);

    for (const QStringList& bad :
         {QStringList{QStringLiteral("s"), QStringLiteral("--listen"), QStringLiteral("8512")},
          QStringList{QStringLiteral("s"), QStringLiteral("--data")},
          QStringList{QStringLiteral("s"), QStringLiteral("--threads"), QStringLiteral("0")},
          QStringList{QStringLiteral("s"), QStringLiteral("--verbose")}}) {
        p = app::parseArguments(bad);
        EXPECT_FALSE(p.config) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_FALSE(p.message.isEmpty());
    }
    p = app::parseArguments({QStringLiteral("s"), QStringLiteral("--help")});
    EXPECT_FALSE(p.config);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_TRUE(p.message.contains(QStringLiteral("--token-file")));
}

TEST(DatabaseLocationTest, PostgresAddresses)
{
    const storage::DatabaseLocation s = storage::DatabaseLocation::postgres(
        QStringLiteral("postgresql://ana:segredo@db.local:5433/avalnutri?schema=hosp_a"));
    EXPECT_EQ(s.engine, storage::Engine::Postgres);
    EXPECT_EQ(s.user, QStringLiteral("ana"));
    EXPECT_EQ(s.password, QStringLiteral("segredo"));
    EXPECT_EQ(s.host, QStringLiteral("db.local"));
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, QStringLiteral("avalnutri"));
    EXPECT_EQ(s.schema, QStringLiteral("hosp_a"));
    EXPECT_FALSE(s.display().contains(QStringLiteral("segredo")));
    EXPECT_EQ(storage::DatabaseLocation::postgres(QStringLiteral("postgresql://u@h/d")).port, 5432);

    for (const char* bad : {"mysql://u@h/d", "postgresql://u@h:5432/", "postgresql:///d",
                            "postgresql://u@h/d?schema=x;drop", "postgresql://u@h/d?sslmode=off"}) {
        EXPECT_THROW(storage::DatabaseLocation::postgres(QString::fromLatin1(bad)),
                     storage::StorageError)
            << bad;
    }
}

TEST(SchemaTest, StepsSplitIntoStatementsPerEngine)
{
    const QString text = QStringLiteral("-- comment; with a semicolon\n"
                                        "CREATE TABLE a (x TEXT);\n"
                                        "CREATE TABLE b (\n  y ${BLOB}\n);\n\n");
    EXPECT_EQ(storage::schemaStatements(text, storage::Engine::Sqlite),
              (QStringList{QStringLiteral("CREATE TABLE a (x TEXT)"),
                           QStringLiteral("CREATE TABLE b (\n  y BLOB\n)")}));
    EXPECT_TRUE(storage::schemaStatements(text, storage::Engine::Postgres)
                    .last()
                    .contains(QStringLiteral("BYTEA")));

    // Every step is compiled in, numbered from 1 without gaps.
    int expected = 1;
    for (const storage::SchemaStep& step : storage::schemaSteps()) {
        EXPECT_EQ(step.version, expected++);
        EXPECT_TRUE(QFile::exists(step.resource)) << step.resource.toStdString();
    }
    EXPECT_EQ(storage::latestSchemaVersion(), expected - 1);
}
