/*
 * Tests ini_file::read and ini_file::write on GBK files in a temporary folder. Reading matches
 * section and key names without regard to letter case or surrounding spaces, and trims values. An
 * empty value reads as an empty string, while a missing key or file reads as no value. Writing
 * rewrites only the one line or appends the key or section, and creates new files with mode 0600.
 * It refuses values holding line breaks, and files it cannot read or that are read-only, leaving
 * both the file and the folder unchanged.
 */
#include "platform/ini_file.h"
#include "platform/text.h"
#include "support/as_another_user.h"
#include "support/temp_dir.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString week = QStringLiteral("week");

// The files hold GBK bytes, so every expectation is built from UTF-8 text converted the same way
// and compared byte for byte.
QByteArray gbk(const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); }

}  // namespace

TEST(IniFile, ReadsByWindowsProfileRules) {
    TempDir dir;
    dir.write(QStringLiteral("a.ini"),
              gbk("; comment\r\n[other]\r\nport=9\r\n[ Week ]\r\n  PORT  =  3 \r\n开代码=\r\n"
                  "标题=学校 铃声\r\n[later]\r\nskin=4\r\n"));
    const QString path = dir.file(QStringLiteral("a.ini"));
    // "  PORT  =  3 " under "[ Week ]" is found as port in week, and the value comes back as "3"
    // with its spaces trimmed.
    EXPECT_EQ(ini_file::read(path, week, QStringLiteral("port")), QStringLiteral("3"));
    // A key with nothing after "=" is present with an empty value, which differs from a missing
    // key.
    EXPECT_EQ(ini_file::read(path, week, QStringLiteral("开代码")), QString());
    EXPECT_EQ(ini_file::read(path, week, QStringLiteral("标题")), QStringLiteral("学校 铃声"));
    // skin sits under [later], so it is not found in week even though it follows week's lines.
    EXPECT_FALSE(ini_file::read(path, week, QStringLiteral("skin")).has_value());
    // A file that does not exist gives no value rather than an empty string.
    EXPECT_FALSE(ini_file::read(dir.file(QStringLiteral("none.ini")), week, QStringLiteral("port")));
}

TEST(IniFile, WriteChangesOneLineAndKeepsEveryOtherByte) {
    TempDir dir;
    const QByteArray before =
        gbk("; 学校的设置\r\n[other]\r\nport=9\r\n[week]\r\nport=3\r\n标题=铃声\r\n\r\n[tail]\nx=1");
    dir.write(QStringLiteral("a.ini"), before);
    const QString path = dir.file(QStringLiteral("a.ini"));

    // The key takes the spelling it was written with, so port=3 becomes PORT=5, and every other
    // byte stays as it was, including the lone \n line ending in [tail].
    ASSERT_TRUE(ini_file::write(path, week, QStringLiteral("PORT"), QStringLiteral("5")));
    QByteArray expected = before;
    expected.replace(gbk("[week]\r\nport=3"), gbk("[week]\r\nPORT=5"));
    EXPECT_EQ(dir.read(QStringLiteral("a.ini")), expected);

    // A new key goes after the section's last line, before the blank line.
    ASSERT_TRUE(ini_file::write(path, week, QStringLiteral("随机"), QStringLiteral("是")));
    expected.replace(gbk("标题=铃声\r\n"), gbk("标题=铃声\r\n随机=是\r\n"));
    EXPECT_EQ(dir.read(QStringLiteral("a.ini")), expected);
}

TEST(IniFile, WriteCreatesFileAndSectionPrivately) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("week.ini"));
    // With no file yet, the write creates it holding just the section header and the key, each
    // ending in \r\n.
    ASSERT_TRUE(ini_file::write(path, week, QStringLiteral("打铃状态"), QStringLiteral("1")));
    EXPECT_EQ(dir.read(QStringLiteral("week.ini")), gbk("[week]\r\n打铃状态=1\r\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The permission bits are checked exactly: read and write for the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // A file without the section, and without a final line break, gets both.
    dir.write(QStringLiteral("b.ini"), "[x]\r\na=1");
    const QString other = dir.file(QStringLiteral("b.ini"));
    ASSERT_TRUE(ini_file::write(other, week, QStringLiteral("port"), QStringLiteral("2")));
    EXPECT_EQ(dir.read(QStringLiteral("b.ini")), QByteArray("[x]\r\na=1\r\n[week]\r\nport=2\r\n"));
}

TEST(IniFile, UnwritableFolderLeavesNothingBehind) {
    EXPECT_FALSE(ini_file::write(QStringLiteral("/nonexistent-folder/week.ini"), week,
                                 QStringLiteral("port"), QStringLiteral("1")));
}

TEST(IniFile, AValueWithALineBreakIsRefused) {
    TempDir dir;
    const QByteArray before = gbk("[week]\r\nport=3\r\n");
    const QString path = dir.file(QStringLiteral("week.ini"));
    // Each value would start a new line in the file, holding another key or nothing at all, so the
    // write must fail and the file must stay byte for byte as it was.
    for (const char* value : {"铃声\r\npassword=", "a\nport=9", "a\rb", "\n"}) {
        SCOPED_TRACE(value);
        dir.write(QStringLiteral("week.ini"), before);
        EXPECT_FALSE(ini_file::write(path, week, QStringLiteral("标题"), QString::fromUtf8(value)));
        EXPECT_EQ(dir.read(QStringLiteral("week.ini")), before);
    }
    // The refusal comes before anything is created, so no new.ini appears.
    EXPECT_FALSE(ini_file::write(dir.file(QStringLiteral("new.ini")), week, QStringLiteral("标题"),
                                 QStringLiteral("a\nb")));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("new.ini"))));
}

// Rewriting a file it could not read would keep only the key written; a read-only
// file could still be renamed over. Both are left as they are.
TEST(IniFile, UnreadableOrReadOnlyFilesAreNotRewritten) {
    const QByteArray before = gbk("[week]\r\nport=3\r\n标题=铃声\r\n");
    struct Case {
        const char* what;
        QFile::Permissions mode;
        bool as_another_user;
    };
    // Root reads every file: as root, the unreadable file is another user's.
    const bool root = ::geteuid() == 0;
    // As root the mode bits alone would not stop the read, so the file keeps owner read and write
    // and the write runs inside an AsAnotherUser scope instead.
    const Case cases[] = {
        {"unreadable", root ? QFile::ReadOwner | QFile::WriteOwner : QFile::WriteOwner, root},
        {"read-only, mode 0400", QFile::ReadOwner, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Anyone may add files to the folder, and rename them over week.ini.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                              QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
        const QString path = dir.file(QStringLiteral("week.ini"));
        dir.write(QStringLiteral("week.ini"), before);
        ASSERT_TRUE(QFile::setPermissions(path, c.mode));
        {
            // Only the write runs inside the AsAnotherUser scope, which ends before the mode is
            // reset below.
            std::optional<AsAnotherUser> other;
            if (c.as_another_user) other.emplace();
            EXPECT_FALSE(ini_file::write(path, week, QStringLiteral("打铃状态"), QStringLiteral("1")));
        }
        // Owner read and write are restored so that the contents can be read back for the
        // comparison.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(dir.read(QStringLiteral("week.ini")), before);
        // Hidden files are listed too, so a leftover file from the failed write would show up
        // here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("week.ini")});
    }
}
