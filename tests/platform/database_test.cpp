/*
 * Tests the database layer built on SQLite. stored_date_time turns user texts and Access day
 * numbers into zero-padded text; Database opens, creates and locks password-protected files;
 * RecordSet reads, adds, sorts and cuts records; replace_table swaps a whole table in one step;
 * and create_database_from_script builds a new file or none. Fixture creates a fresh sys.mdb in a
 * temporary folder and opens it. row builds a full 铃声 record, and timetable reads back time and
 * bell as text for comparison.
 */
#include "platform/database.h"
#include "platform/database_script.h"
#include "platform/record_set.h"
#include "platform/replace_table.h"
#include "platform/stored_date_time.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

const QString password = QStringLiteral("1234567");
// The nine columns that row fills, in the same order.
const QString create_timetable = QStringLiteral(
    "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
    "周四 varchar,周五 varchar,周六 varchar,周日 varchar)");

// Nine values matching create_timetable, weekdays 是 and the weekend 否.
QStringList row(const char* time, const char* bell) {
    return {QString::fromUtf8(time), QString::fromUtf8(bell), QStringLiteral("是"),
            QStringLiteral("是"), QStringLiteral("是"), QStringLiteral("是"),
            QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("否")};
}

// Time and bell of every record, in the order the query returns them.
QStringList timetable(Database& database, const char* sql = "select * from 铃声 order by 时间") {
    RecordSet records;
    // A query that cannot open gives one marker, which the DROP test expects.
    if (!records.open(database, QString::fromUtf8(sql))) return {QStringLiteral("<unreadable>")};
    QStringList out;
    // Starts from the first record before reading, whatever the set's position.
    for (records.move_first(); !records.eof(); records.move_next()) {
        out << records.field(QStringLiteral("时间")) + u' ' + records.field(QStringLiteral("铃声"));
    }
    return out;
}

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

struct Fixture {
    Fixture() {
        // create refuses an existing file or an empty password, so the fixture needs a fresh path;
        // open then uses the same password.
        Database::create(path, password);
        database.open(path, password);
    }
    TempDir dir;
    QString path = dir.file(QStringLiteral("sys.mdb"));
    Database database;
};

}  // namespace

TEST(StoredDateTime, UserTextsTakeTheZeroPaddedForm) {
    struct Case {
        const char* text;
        const char* stored;  // nullptr: refused
    };
    // Fields are padded to two digits and outer spaces dropped; blank text stores as empty; a
    // date-time at midnight keeps only its date, and 1899-12-30 keeps only its time; an
    // out-of-range field, a date that does not exist or any other text is refused.
    const Case cases[] = {
        {"8:00", "08:00:00"},
        {"8:5:3", "08:05:03"},
        {" 23:59:59 ", "23:59:59"},
        {"", ""},
        {"   ", ""},
        {"2026-9-1", "2026-09-01"},
        {"2026/09/01 9:15:30", "2026-09-01 09:15:30"},
        {"2026-09-01 00:00:00", "2026-09-01"},
        {"1899-12-30 07:30:00", "07:30:00"},
        {"24:00:00", nullptr},
        {"8:60", nullptr},
        {"2026-02-30", nullptr},
        {"八点", nullptr},
        {"8:00 上午", nullptr},
        {"10", nullptr},
    };
    for (const Case& c : cases) {
        // No value means refused; an empty string is a valid stored value, the empty time.
        const std::optional<QString> stored = stored_date_time::normalise(QString::fromUtf8(c.text));
        if (c.stored) {
            ASSERT_TRUE(stored.has_value()) << c.text;
            EXPECT_EQ(*stored, QString::fromUtf8(c.stored)) << c.text;
        } else {
            EXPECT_FALSE(stored.has_value()) << c.text;
        }
    }
}

TEST(StoredDateTime, AccessDayNumbers) {
    struct Case {
        double days;
        const char* stored;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time: 0.3125 × 24 h = 7.5
    // h = 07:30:00. Day 0 gives only the time, a midnight gives only the date. For -1.25, the
    // whole part -1 gives 1899-12-29 and the fraction .25 gives 06:00, rather than counting back
    // from the epoch.
    const Case cases[] = {
        {0.3125, "07:30:00"},
        {0.6979166666666666, "16:45:00"},  // not exact in binary: rounded, not cut
        {0.0, "00:00:00"},
        {0.99999999, "1899-12-31"},  // rounds up into the next day
        {46266.0, "2026-09-01"},
        {46266.3857638889, "2026-09-01 09:15:30"},
        {-1.25, "1899-12-29 06:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stored_date_time::from_access_days(c.days), QString::fromUtf8(c.stored)) << c.days;
    }
}

// As Access orders a date-time column: a time alone lies on the zero date.
TEST(StoredDateTime, RecordsSortByTheMomentTheyHold) {
    Fixture fixture;
    ASSERT_TRUE(fixture.database.execute(create_timetable));
    RecordSet records;
    ASSERT_TRUE(records.open_table(fixture.database, QStringLiteral("铃声")));
    for (const char* time : {"21:00", "2026-09-01 09:15:30", "", "2026-09-01", "1899-12-29 06:00",
                             "7:30", "2026-08-31 23:00"}) {
        // Each text is normalised on the way in, as the expected list shows.
        ASSERT_TRUE(records.add_record(row(time, "x"))) << time;
    }
    records.open(fixture.database, QStringLiteral("select * from 铃声 order by 时间"));
    // Reorders the opened records by the moment they hold, over the SQL text order, so 1899-12-29
    // comes before the bare times that lie on 1899-12-30.
    records.sort_by_moment(QStringLiteral("时间"));
    QStringList times;
    for (; !records.eof(); records.move_next()) times << records.field(QStringLiteral("时间"));
    // The empty time comes first of all.
    EXPECT_EQ(times, list({"", "1899-12-29 06:00:00", "07:30:00", "21:00:00", "2026-08-31 23:00:00",
                           "2026-09-01", "2026-09-01 09:15:30"}));
}

// Opening for a load never waits: a file another connection holds locked is
// busy, not refused. Once opened, the load reads one committed state, and a
// writer cannot commit over it until it closes.
TEST(Database, OpeningForALoadSaysBusyAndThenHoldsTheFileStill) {
    Fixture fixture;
    // One committed row, so every reader below must see exactly that row.
    ASSERT_TRUE(replace_table(fixture.database, QStringLiteral("铃声"), create_timetable,
                              {row("08:00:00", "上课")}));
    struct Case {
        const char* holder;  // what the other connection has begun, or nullptr
        const char* password;
        DatabaseOpening expected;
    };
    // An exclusive transaction elsewhere makes the open busy even with a wrong password; an
    // immediate one still lets a reader in; a free file with a wrong password is refused.
    const Case cases[] = {
        {nullptr, "1234567", DatabaseOpening::opened},
        {"BEGIN EXCLUSIVE", "1234567", DatabaseOpening::busy},
        {"BEGIN IMMEDIATE", "1234567", DatabaseOpening::opened},
        {nullptr, "7654321", DatabaseOpening::refused},
        {"BEGIN EXCLUSIVE", "7654321", DatabaseOpening::busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.holder ? c.holder : "free") + ", " + c.password);
        if (c.holder) {
            ASSERT_TRUE(fixture.database.execute(QString::fromUtf8(c.holder)));
            // The holder adds an uncommitted row that no reader may see.
            ASSERT_TRUE(fixture.database.execute(QStringLiteral(
                "INSERT INTO 铃声 VALUES('09:00:00','下课','是','是','是','是','是','否','否')")));
        }
        Database load;
        EXPECT_EQ(load.open_to_read(fixture.path, QString::fromUtf8(c.password)), c.expected);
        EXPECT_EQ(load.is_open(), c.expected == DatabaseOpening::opened);
        // Only the committed row is seen.
        if (load.is_open()) EXPECT_EQ(timetable(load), list({"08:00:00 上课"}));
        // Rolling back drops the uncommitted row, so the next case starts from one row.
        if (c.holder) fixture.database.rollback();
    }
    // A missing file is refused, not busy.
    EXPECT_EQ(Database().open_to_read(fixture.dir.file(QStringLiteral("missing.mdb")), password),
              DatabaseOpening::refused);

    Database load;
    ASSERT_EQ(load.open_to_read(fixture.path, password), DatabaseOpening::opened);
    ASSERT_EQ(timetable(load), list({"08:00:00 上课"}));
    // No busy wait on the writer, so its commit fails at once instead of waiting.
    sqlite3_busy_timeout(fixture.database.handle(), 0);
    ASSERT_TRUE(fixture.database.begin());
    ASSERT_TRUE(fixture.database.execute(QStringLiteral(
        "INSERT INTO 铃声 VALUES('09:00:00','下课','是','是','是','是','是','否','否')")));
    // The open load holds the file, so the commit fails and the load still reads the old state.
    EXPECT_FALSE(fixture.database.commit());
    EXPECT_EQ(timetable(load), list({"08:00:00 上课"}));
    load.close();
    // After the load closes, the same pending transaction commits.
    EXPECT_TRUE(fixture.database.commit());
}

TEST(Database, OpensOnlyItsOwnFilesWithTheRightPassword) {
    Fixture fixture;
    ASSERT_TRUE(fixture.database.is_open());
    fixture.database.close();
    const TempDir& dir = fixture.dir;

    Database database;
    // Both a wrong and an empty password are refused.
    EXPECT_FALSE(database.open(fixture.path, QStringLiteral("7654321")));
    EXPECT_FALSE(database.open(fixture.path, QString()));
    EXPECT_TRUE(database.open(fixture.path, password));

    // A missing file is not created by opening it.
    const QString missing = dir.file(QStringLiteral("missing.mdb"));
    EXPECT_FALSE(database.open(missing, password));
    // The failed open did not create the file.
    EXPECT_FALSE(QFile::exists(missing));

    // Foreign files: text, an SQLite file without the hash, one of a later layout.
    dir.write(QStringLiteral("text.mdb"), "CREATE TABLE 铃声(时间 datetime)");
    // Text that looks like SQL is no database.
    EXPECT_FALSE(database.open(dir.file(QStringLiteral("text.mdb")), password));
    sqlite3* plain = nullptr;
    const QString plain_path = dir.file(QStringLiteral("plain.mdb"));
    ASSERT_EQ(sqlite3_open(QFile::encodeName(plain_path).constData(), &plain), SQLITE_OK);
    sqlite3_exec(plain, "CREATE TABLE 铃声(时间 datetime, 铃声 varchar)", nullptr, nullptr, nullptr);
    sqlite3_close(plain);
    // A plain SQLite file without the hash is refused.
    EXPECT_FALSE(database.open(plain_path, password));

    const QString later = dir.file(QStringLiteral("later.mdb"));
    ASSERT_TRUE(Database::create(later, password));
    ASSERT_TRUE(database.open(later, password));
    // The file is marked with a later layout.
    ASSERT_TRUE(database.execute(QStringLiteral("PRAGMA user_version = 2")));
    database.close();
    // The same file, now of a later layout, is refused.
    EXPECT_FALSE(database.open(later, password));

    // Creating never overwrites a file, and never with an empty password.
    EXPECT_FALSE(Database::create(fixture.path, password));
    EXPECT_FALSE(Database::create(dir.file(QStringLiteral("new.mdb")), QString()));
    // An empty password creates no file.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("new.mdb"))));
}

TEST(Database, TheSystemsStatementsRunAndTimesSortInTimeOrder) {
    Fixture fixture;
    Database& database = fixture.database;
    ASSERT_TRUE(database.execute(create_timetable));
    RecordSet records;
    ASSERT_TRUE(records.open_table(database, QStringLiteral("铃声")));
    EXPECT_EQ(records.field_names(),
              list({"时间", "铃声", "周一", "周二", "周三", "周四", "周五", "周六", "周日"}));
    EXPECT_EQ(records.record_count(), 0);
    // Rows added out of order, including one with an empty time.
    for (const QStringList& r : {row("10:00", "上课铃"), row("8:00", "预备铃"),
                                 row("16:45:00", "放学"), row("", "空时间")}) {
        ASSERT_TRUE(records.add_record(r));
    }
    // Text that is no time is refused by add_record.
    EXPECT_FALSE(records.add_record(row("下午", "x"))) << "not a time";
    EXPECT_FALSE(records.add_record({QStringLiteral("09:00:00")})) << "too few values";
    records.close();

    // 8:00 was stored as 08:00:00, and the empty time sorts first.
    EXPECT_EQ(timetable(database),
              list({" 空时间", "08:00:00 预备铃", "10:00:00 上课铃", "16:45:00 放学"}));

    // Values reach SQL only as parameters: a quote is just a character.
    RecordSet found;
    ASSERT_TRUE(found.open(database, QStringLiteral("select * from 铃声 where 铃声 = ?"),
                           {QStringLiteral("放学' OR '1'='1")}));
    EXPECT_EQ(found.record_count(), 0);
    // With no current record, field gives an empty string.
    EXPECT_EQ(found.field(QStringLiteral("铃声")), QString()) << "no current record";

    ASSERT_TRUE(database.execute(QStringLiteral("DROP TABLE 铃声")));
    // The table is gone, so the query cannot open.
    EXPECT_EQ(timetable(database), list({"<unreadable>"}));
}

TEST(ReplaceTable, StoresTheWholeTableOrLeavesTheOldOne) {
    Fixture fixture;
    Database& database = fixture.database;
    const QList<QStringList> old_rows = {row("07:30:00", "起床铃"), row("08:00:00", "上课铃")};
    // The table does not exist yet: the DROP is skipped, the CREATE makes it.
    ASSERT_TRUE(replace_table(database, QStringLiteral("铃声"), create_timetable, old_rows));
    const QStringList old_table = timetable(database);
    EXPECT_EQ(old_table, list({"07:30:00 起床铃", "08:00:00 上课铃"}));

    // The third insert fails inside SQLite (a value beyond the connection's length limit).
    sqlite3_limit(database.handle(), SQLITE_LIMIT_LENGTH, 4000);
    const QString too_long(3000, QChar(u'铃'));  // 9000 bytes of UTF-8
    QList<QStringList> failing = {row("09:00", "a"), row("10:00", "b"), row("11:00", "c")};
    failing[2][1] = too_long;
    const TableReplacement not_stored =
        replace_table(database, QStringLiteral("铃声"), create_timetable, failing);
    EXPECT_FALSE(not_stored);
    // SQLite refused the row, not the value check, so no row is named.
    EXPECT_EQ(not_stored.refused_row, -1) << "no value was refused";
    EXPECT_EQ(timetable(database), old_table);

    // A time cell that is no time is refused the same way, and named.
    const TableReplacement refused = replace_table(database, QStringLiteral("铃声"), create_timetable,
                                                   {row("09:00", "a"), row("9点", "b")});
    EXPECT_FALSE(refused);
    // Row 1, field 0, named 时间: the cell with 9点.
    EXPECT_EQ(refused.refused_row, 1);
    EXPECT_EQ(refused.refused_field, 0);
    EXPECT_EQ(refused.refused_field_name, "时间");
    EXPECT_EQ(timetable(database), old_table);

    // A CREATE that fails (here: for another table than named) changes nothing either.
    EXPECT_FALSE(replace_table(database, QStringLiteral("铃声"),
                               QStringLiteral("CREATE TABLE 别的(时间 datetime)"), {}));
    EXPECT_EQ(timetable(database), old_table);
    // The failed CREATE leaves 铃声 as it was, and 别的 never appears.
    EXPECT_FALSE(database.table_exists(QStringLiteral("别的")));

    // No rows: an empty table.
    ASSERT_TRUE(replace_table(database, QStringLiteral("铃声"), create_timetable, {}));
    EXPECT_EQ(timetable(database), QStringList());
    EXPECT_TRUE(database.table_exists(QStringLiteral("铃声")));

    database.close();
    // A closed database cannot be written.
    EXPECT_FALSE(replace_table(database, QStringLiteral("铃声"), create_timetable, old_rows));
}

// A record set opened to keep the start of each text reads an outsized text no
// further than that, cut after a whole character; shorter texts come whole.
TEST(RecordSet, OpenCutKeepsOnlyTheStartOfOutsizedTexts) {
    Fixture fixture;
    Database& database = fixture.database;
    ASSERT_TRUE(database.execute(QStringLiteral("CREATE TABLE t(n integer, x varchar)")));
    struct Case {
        QString stored;
        QString read;
    };
    // At a limit of 10 bytes of UTF-8: 铃 takes 3, so a plus three 铃 is exactly 10 and comes whole,
    // while ab plus three 铃 would be 11 and loses the last; six a plus the 4-byte character is 10,
    // seven a plus it is 11.
    const Case cases[] = {
        {QString(10, u'a'), QString(10, u'a')},
        {QString(12, u'a'), QString(10, u'a')},
        {QString(3, u'铃') + QStringLiteral("末"), QString(3, u'铃')},  // 9 bytes, then 3 more
        {QStringLiteral("a") + QString(3, u'铃'), QStringLiteral("a") + QString(3, u'铃')},
        {QStringLiteral("ab") + QString(3, u'铃'), QStringLiteral("ab") + QString(2, u'铃')},
        // 𠀀 (U+20000) takes 4 bytes and two UTF-16 units: never half of it.
        {QString(6, u'a') + QStringLiteral("𠀀"), QString(6, u'a') + QStringLiteral("𠀀")},
        {QString(7, u'a') + QStringLiteral("𠀀"), QString(7, u'a')},
        {QStringLiteral("𠀀𠀀𠀀"), QStringLiteral("𠀀𠀀")},
        {QString(), QString()},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        ASSERT_TRUE(database.execute(QStringLiteral("INSERT INTO t VALUES(?, ?)"),
                                     {QString::number(i), cases[i].stored}));
    }
    RecordSet cut;
    // 10 is the byte limit the cases are traced against.
    ASSERT_TRUE(cut.open_cut(database, QStringLiteral("select * from t order by n"), 10));
    RecordSet whole;
    ASSERT_TRUE(whole.open(database, QStringLiteral("select * from t order by n")));
    // Both sets move together, one record per case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(cut.field(QStringLiteral("x")), c.read);
        EXPECT_EQ(whole.field(QStringLiteral("x")), c.stored);
        cut.move_next();
        whole.move_next();
    }
}

TEST(DatabaseScript, CreatesANewFileOrNothing) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sys.mdb"));
    QString error;
    struct Case {
        const char* what;
        const char* script;
        QString password;
    };
    // Bad SQL, a time not zero-padded and an empty password are each refused.
    const Case refused[] = {
        {"bad SQL", "CREATE TABLE 铃声(时间 datetime; INSERT", password},
        {"time not zero-padded", "CREATE TABLE 铃声(时间 datetime); INSERT INTO 铃声 VALUES('8:00:00')",
         password},
        {"no password", "CREATE TABLE 电台(电台 varchar)", QString()},
    };
    for (const Case& c : refused) {
        error.clear();
        EXPECT_FALSE(create_database_from_script(path, c.password, QString::fromUtf8(c.script), error))
            << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        // Each refusal leaves the folder empty, hidden files included.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << c.what;
    }

    ASSERT_TRUE(create_database_from_script(
        path, password,
        QStringLiteral("CREATE TABLE 铃声(时间 datetime,铃声 varchar);"
                       "INSERT INTO 铃声 VALUES('10:00:00','上课铃');"
                       "INSERT INTO 铃声 VALUES('08:00:00','预备铃');"),
        error))
        << error.toStdString();
    Database database;
    ASSERT_TRUE(database.open(path, password));
    // Inserted out of order, the rows read back in time order.
    EXPECT_EQ(timetable(database), list({"08:00:00 预备铃", "10:00:00 上课铃"}));
    database.close();

    EXPECT_FALSE(create_database_from_script(path, password, QStringLiteral("SELECT 1"), error))
        << "an existing file is never replaced";
    ASSERT_TRUE(database.open(path, password));
    // The refused call left the two existing rows untouched.
    EXPECT_EQ(timetable(database).size(), 2);
}
