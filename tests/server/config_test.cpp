// Reading the command line, the database address and the schema steps.

#include <server/app/server_config.h>
#include <server/storage/database_location.h>
#include <server/storage/schema.h>

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace server;

TEST(ServerConfigTest, CommandLineOptions)
{
    app::ParsedArguments p = app::parseArguments({u"avalnutri-server"_s});
    ASSERT_TRUE(p.config);
    EXPECT_EQ(p.config->listenHost, u"127.0.0.1"_s);
    EXPECT_EQ(p.config->port, 8512);
    EXPECT_FALSE(p.config->database);
    EXPECT_TRUE(p.config->effectiveDataDir().endsWith(u"/avalnutri-server"_s));

    p = app::parseArguments({u"s"_s, u"--listen"_s, u"0.0.0.0:9000"_s, u"--data"_s, u"/var/lib/x"_s,
                             u"--db"_s, u"postgresql://u@h:5433/d"_s, u"--service-token-file"_s,
                             u"/etc/t"_s, u"--session-hours"_s, u"2"_s, u"--no-demo-patients"_s});
    ASSERT_TRUE(p.config);
    EXPECT_EQ(p.config->listenHost, u"0.0.0.0"_s);
    EXPECT_EQ(p.config->port, 9000);
    EXPECT_EQ(p.config->sqliteFile(), u"/var/lib/x/avalnutri.sqlite"_s);
    EXPECT_EQ(*p.config->database, u"postgresql://u@h:5433/d"_s);
    EXPECT_EQ(p.config->effectiveServiceTokenFile(), u"/etc/t"_s);
    EXPECT_EQ(p.config->sessionHours, 2);
    EXPECT_FALSE(p.config->demoPatients);

    for (const QStringList& bad :
         {QStringList{u"s"_s, u"--listen"_s, u"8512"_s}, QStringList{u"s"_s, u"--data"_s},
          QStringList{u"s"_s, u"--threads"_s, u"0"_s}, QStringList{u"s"_s, u"--verbose"_s},
          QStringList{u"s"_s, u"--token-file"_s, u"t"_s},
          QStringList{u"s"_s, u"--session-hours"_s, u"0"_s}}) {
        p = app::parseArguments(bad);
        EXPECT_FALSE(p.config) << bad.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(p.exitCode, 2);
        EXPECT_FALSE(p.message.isEmpty());
    }
    p = app::parseArguments({u"s"_s, u"--help"_s});
    EXPECT_FALSE(p.config);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_TRUE(p.message.contains(u"--service-token-file"_s));
}

TEST(DatabaseLocationTest, PostgresAddresses)
{
    const storage::DatabaseLocation s = storage::DatabaseLocation::postgres(
        u"postgresql://ana:segredo@db.local:5433/avalnutri?schema=hosp_a"_s);
    EXPECT_EQ(s.engine, storage::Engine::Postgres);
    EXPECT_EQ(s.user, u"ana"_s);
    EXPECT_EQ(s.password, u"segredo"_s);
    EXPECT_EQ(s.host, u"db.local"_s);
    EXPECT_EQ(s.port, 5433);
    EXPECT_EQ(s.database, u"avalnutri"_s);
    EXPECT_EQ(s.schema, u"hosp_a"_s);
    EXPECT_FALSE(s.display().contains(u"segredo"_s));
    EXPECT_EQ(storage::DatabaseLocation::postgres(u"postgresql://u@h/d"_s).port, 5432);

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
              (QStringList{u"CREATE TABLE a (x TEXT)"_s, u"CREATE TABLE b (\n  y BLOB\n)"_s}));
    EXPECT_TRUE(
        storage::schemaStatements(text, storage::Engine::Postgres).last().contains(u"BYTEA"_s));

    // Every step is compiled in, numbered from 1 without gaps.
    int expected = 1;
    for (const storage::SchemaStep& step : storage::schemaSteps()) {
        EXPECT_EQ(step.version, expected++);
        EXPECT_TRUE(QFile::exists(step.resource)) << step.resource.toStdString();
    }
    EXPECT_EQ(storage::latestSchemaVersion(), expected - 1);
}
