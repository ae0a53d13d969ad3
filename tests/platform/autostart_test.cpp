/*
 * Tests the autostart entry module. Each test points XDG_CONFIG_HOME, or HOME, at a temporary
 * folder, so write, exists, entry_path and remove act on a desktop file there, and entry() reads
 * it back as bytes. The tests check the file's exact contents, that a second write replaces it
 * whole, that other entries stay untouched, how reserved characters are escaped in Exec and Path,
 * and where the entry goes when the config home is unset or relative.
 */
#include "platform/autostart.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/scoped_environment.h"
#include "support/temp_dir.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class Autostart : public ::testing::Test {
protected:
    TempDir config;
    // Declared after config, whose path it takes.
    ScopedEnvironment xdg{"XDG_CONFIG_HOME", QFile::encodeName(config.path())};

    QByteArray entry() const { return config.read(u"autostart/quelv.desktop"_s); }
};

}  // namespace

TEST_F(Autostart, TheEntryStartsTheProgramInTheInstallationFolder) {
    EXPECT_FALSE(autostart::exists());
    // The program is quoted in Exec; the working folder, with its space and non-ASCII text, goes
    // unquoted in Path.
    ASSERT_TRUE(autostart::write(u"/opt/quelv/bin/quelv"_s, u"/srv/学校 铃声"_s));
    EXPECT_TRUE(autostart::exists());
    EXPECT_EQ(autostart::entry_path(), config.file(u"autostart/quelv.desktop"_s));
    EXPECT_EQ(entry(),
              u"[Desktop Entry]\nType=Application\nName=quelv\n"
              u"Exec=\"/opt/quelv/bin/quelv\"\nPath=/srv/学校 铃声\n"_s.toUtf8());

    // Written again from elsewhere: replaced whole.
    ASSERT_TRUE(autostart::write(u"/usr/bin/quelv"_s, u"/home/bells"_s));
    EXPECT_TRUE(entry().contains("\nExec=\"/usr/bin/quelv\"\nPath=/home/bells\n"));
}

TEST_F(Autostart, OnlyItsOwnEntryIsTouched) {
    config.write(u"autostart/other.desktop"_s, "[Desktop Entry]\nExec=other\n");
    ASSERT_TRUE(autostart::write(u"/usr/bin/quelv"_s, u"/srv"_s));
    const QStringList files =
        QDir(config.file(u"autostart"_s)).entryList(QDir::Files | QDir::Hidden);
    // Both entries are there: writing added its own file beside the other.
    EXPECT_EQ(files, (QStringList{u"other.desktop"_s, u"quelv.desktop"_s}));

    autostart::remove();
    EXPECT_FALSE(autostart::exists());
    EXPECT_EQ(QDir(config.file(u"autostart"_s)).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"other.desktop"_s});
    EXPECT_EQ(config.read(u"autostart/other.desktop"_s),
              QByteArray("[Desktop Entry]\nExec=other\n"));
    // A second remove, with no entry left, must neither fail nor touch other.desktop.
    autostart::remove();  // nothing left to remove
}

TEST_F(Autostart, ReservedCharactersStayInsideTheOneArgument) {
    struct Case {
        QString program;
        QString working_dir;
        QByteArray exec;
        QByteArray path;
    };
    // In Exec, % is doubled, each of $, ` and " gets two backslashes before it and a backslash
    // becomes four; in Path a backslash becomes two; a newline or tab becomes the two characters
    // \n or \t, so each value stays on its own line.
    const Case cases[] = {
        {u"/home/a b/quelv"_s, u"/x"_s, R"("/home/a b/quelv")", "/x"},
        {u"/p/%u$HOME`q`\"/quelv"_s, u"/x"_s, R"("/p/%%u\\$HOME\\`q\\`\\"/quelv")", "/x"},
        {u"/p/back\\slash/quelv"_s, u"/w\\in"_s, R"("/p/back\\\\slash/quelv")", R"(/w\\in)"},
        {u"/p/line\nbreak"_s, u"/w\ttab"_s, R"("/p/line\nbreak")", R"(/w\ttab)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        // Each write replaces the entry, so each case reads only its own lines.
        ASSERT_TRUE(autostart::write(c.program, c.working_dir));
        EXPECT_TRUE(entry().contains("\nExec=" + c.exec + "\nPath=" + c.path + "\n"))
            << entry().constData();
    }
}

TEST(AutostartPlace, WithoutAnAbsoluteConfigHomeTheEntryIsUnderHome) {
    TempDir home;
    ScopedEnvironment home_variable{"HOME", QFile::encodeName(home.path())};
    // An unset and a relative XDG_CONFIG_HOME both fall back to .config under HOME.
    for (const std::optional<QByteArray>& value :
         {std::optional<QByteArray>{}, std::optional<QByteArray>{"relative/config"}}) {
        ScopedEnvironment xdg{"XDG_CONFIG_HOME", value};
        EXPECT_EQ(autostart::entry_path(), home.file(u".config/autostart/quelv.desktop"_s));
    }
    ASSERT_TRUE(autostart::write(u"/usr/bin/quelv"_s, u"/srv"_s));
    EXPECT_TRUE(QFile::exists(home.file(u".config/autostart/quelv.desktop"_s)));
}
