/*
 * Tests import_access_database, which converts an Access-format sys.mdb in place into the
 * program's own database and keeps the Access file beside it. Each Imported value copies a test
 * file into a temporary folder, imports it with the fixed password and opens the result. Helpers
 * read back field names and records as plain text for comparison. The tests cover both Access
 * versions, column order, empty and large tables, and refusals that must leave the file byte for
 * byte as it was with nothing else behind.
 */
#include "platform/access_import.h"
#include "platform/access_reader.h"
#include "platform/database.h"
#include "platform/record_set.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Used both to import and to open; an import with an empty password is refused.
const QString password = QStringLiteral("1234567");

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

QByteArray fixture_bytes(const QString& name) {
    QFile file(test_data(QStringLiteral("access/") + name));
    // A missing fixture gives empty bytes, so the failure shows in the import, not in this helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every record of a query, its fields joined by "|".
QStringList records(Database& database, const QString& sql) {
    RecordSet set;
    // A query that cannot open gives one marker record, so a comparison fails visibly instead of
    // matching an empty list.
    if (!set.open(database, sql)) return {QStringLiteral("<unreadable>")};
    QStringList out;
    for (; !set.eof(); set.move_next()) {
        QStringList fields;
        // Fields come in the set's own column order, so a reordered table changes the joined text.
        for (const QString& name : set.field_names()) fields << set.field(name);
        out << fields.join(u'|');
    }
    return out;
}

QStringList field_names(Database& database, const QString& table) {
    RecordSet set;
    set.open(database, QStringLiteral("select * from ") + table);
    return set.field_names();
}

// The fixture imported as <dir>/sys.mdb and opened.
struct Imported {
    // The body runs after every member is built: the fixture is written, imported in place, then
    // opened with the same password whether or not the import succeeded, so tests check `imported`
    // first.
    explicit Imported(const char* fixture) : original(fixture_bytes(QString::fromUtf8(fixture))) {
        dir.write(QStringLiteral("sys.mdb"), original);
        imported = import_access_database(path, password);
        database.open(path, password);
    }
    TempDir dir;
    // Needs dir already built, so dir must stay declared before it.
    QString path = dir.file(QStringLiteral("sys.mdb"));
    QByteArray original;
    bool imported = false;
    Database database;
};

// The nine 铃声 columns in the order a well-formed file gives them.
const QStringList timetable_columns =
    list({"时间", "铃声", "周一", "周二", "周三", "周四", "周五", "周六", "周日"});

}  // namespace

TEST(AccessImport, BothAccessVersionsConvertWithTheirChineseTextsAndDates) {
    // Both versions go through the same checks; each message names the fixture that failed.
    for (const char* fixture : {"sys-v2000.mdb", "sys-v2003.mdb"}) {
        Imported file(fixture);
        ASSERT_TRUE(file.imported) << fixture;
        ASSERT_TRUE(file.database.is_open()) << fixture;
        // After a successful import the path no longer holds an Access file.
        EXPECT_FALSE(is_access_file(file.path));
        // The Access file is moved to the .access name unchanged.
        EXPECT_EQ(file.dir.read(QStringLiteral("sys.mdb.access")), file.original)
            << "the original is kept as it was";

        EXPECT_EQ(field_names(file.database, QStringLiteral("铃声")), timetable_columns);
        // In the file's own order, which is no time order; times alone are times of
        // day, the one full date-time keeps its date.
        EXPECT_EQ(records(file.database, QStringLiteral("select 时间, 铃声, 周一, 周日 from 铃声")),
                  list({"10:00:00|上课铃|是|否", "07:30:00|起床铃|是|是",
                        "08:00:00|天气预报+上课铃|是|否", "12:00:00|放音乐|否|是",
                        "16:45:00|播电台|是|否", "21:00:00|语音朗读|是|否",
                        "2026-09-01 09:15:30|预备铃|是|否"}))
            << fixture;
        // A task with no parameter still yields its empty last column, hence the trailing "|".
        EXPECT_EQ(records(file.database, QStringLiteral("select * from 系统任务")),
                  list({"关机|每天|2026-09-01|17:30:00|", "切换电台|每周|2026-09-07|07:00:00|中国之声",
                        "开启运行时间表|一次|2026-12-24|06:00:00|"}));
        EXPECT_EQ(records(file.database, QStringLiteral("select * from 电台")),
                  list({"中国之声|http://127.0.0.1:8000/cnr1.mp3",
                        "经济之声|http://127.0.0.1:8000/cnr2.mp3", "音乐之声|mms://127.0.0.1/music"}));
    }
}

TEST(AccessImport, KeepsColumnOrderEmptyTablesAndLargeTables) {
    // Columns keep the file's order even when 铃声 comes before 时间.
    Imported bad_order("sys-badorder.mdb");
    ASSERT_TRUE(bad_order.imported);
    EXPECT_EQ(field_names(bad_order.database, QStringLiteral("铃声")),
              list({"铃声", "时间", "周一", "周二", "周三", "周四", "周五", "周六", "周日"}));

    Imported empty("sys-empty-timetable.mdb");
    ASSERT_TRUE(empty.imported);
    // An empty timetable is still created with every column, and the 电台 table beside it imports
    // its three records.
    EXPECT_EQ(field_names(empty.database, QStringLiteral("铃声")), timetable_columns);
    EXPECT_EQ(records(empty.database, QStringLiteral("select * from 铃声")), QStringList());
    EXPECT_EQ(records(empty.database, QStringLiteral("select * from 电台")).size(), 3);

    Imported large("sys-large.mdb");
    ASSERT_TRUE(large.imported);
    // All 5000 times are read back sorted by SQL.
    const QStringList times = records(large.database, QStringLiteral("select 时间 from 铃声 order by 时间"));
    ASSERT_EQ(times.size(), 5000);
    EXPECT_EQ(times.first(), QStringLiteral("00:00:00"));
    EXPECT_EQ(times.last(), QStringLiteral("23:59:42"));
    QStringList sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // SQL order must equal plain string order, which holds because every time is zero-padded.
    EXPECT_EQ(times, sorted);
    // All 200 system tasks arrive.
    EXPECT_EQ(records(large.database, QStringLiteral("select * from 系统任务")).size(), 200);
}

TEST(AccessImport, RefusalsLeaveTheFileAlone) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("sys.mdb"));
    const QByteArray original = fixture_bytes(QStringLiteral("sys-v2000.mdb"));

    // No password configured: nothing converted.
    dir.write(QStringLiteral("sys.mdb"), original);
    // Refused before any conversion; the file is compared byte for byte.
    EXPECT_FALSE(import_access_database(path, QString()));
    EXPECT_EQ(dir.read(QStringLiteral("sys.mdb")), original);

    // A damaged Access file (its pages cut off) and a file that is no Access file.
    for (const QByteArray& bytes : {original.left(4096), QByteArray("not a database")}) {
        dir.write(QStringLiteral("sys.mdb"), bytes);
        EXPECT_FALSE(import_access_database(path, password));
        EXPECT_EQ(dir.read(QStringLiteral("sys.mdb")), bytes);
    }
    // No .access copy is made on refusal.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".access")));
    // Hidden files are listed too, so a leftover temporary file would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sys.mdb")})
        << "no temporary file is left behind";

    // An earlier original is never overwritten.
    dir.write(QStringLiteral("sys.mdb.access"), "earlier original");
    dir.write(QStringLiteral("sys.mdb"), original);
    ASSERT_TRUE(import_access_database(path, password));
    EXPECT_EQ(dir.read(QStringLiteral("sys.mdb.access")), QByteArray("earlier original"));
    // The new original goes to .access.2 instead.
    EXPECT_EQ(dir.read(QStringLiteral("sys.mdb.access.2")), original);
}
