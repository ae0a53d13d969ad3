/*
 * Tests the reading and writing of a music list file: a five-character index line, then one path
 * per line, stored as GBK. Each test writes bytes into a temporary base directory and calls
 * load_music_list, write_index_line or append_to_music_list on a TestWindow. It then compares the
 * resulting list, track_index and exact file bytes. Loads and writes always go through the names
 * in state, so the fixture sets them before any test runs. FileSizeLimit makes writes fail partway
 * through, which shows that a failed append leaves the file as it was.
 */
#include "sound/music_list_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>
#include <optional>
#include <sys/resource.h>

#include "platform/text.h"
#include "support/test_window.h"
#include "support/temp_dir.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class MusicListFile : public ::testing::Test {
protected:
    // Every load and index write in these tests then targets dir/list.emp.
    MusicListFile() {
        w.state.base_dir = dir.path();
        w.state.music_list_file = QStringLiteral("list.emp");
    }
    // Reads the raw bytes from disk, so line ends and the index line are compared exactly.
    QByteArray file() const { return dir.read(QStringLiteral("list.emp")); }

    TempDir dir;
    TestWindow w;
};

// The list file holds paths as GBK, so the expected file contents are built through the same
// conversion the code under test uses.
QByteArray gbk(const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); }

// A load can rewrite the file as well as read it, so each case states the bytes before the load
// and the bytes after it.
TEST_F(MusicListFile, LoadsTheIndexAndThePaths) {
    struct Case {
        const char* name;
        QByteArray before;
        QStringList paths;
        int index;
        QByteArray after;  // the file after the load
    };
    const QString windows_path = QString::fromUtf8("C:\\音乐\\a.mp3");
    // Twelve paths, so that the index 12 read from "12abc" lies within the list; with only two
    // paths it would fall back to 1, as "index beyond the list" shows for 00003.
    QByteArray twelve;
    QStringList twelve_paths;
    for (int i = 1; i <= 12; ++i) {
        twelve += "/m/" + QByteArray::number(i) + ".mp3\r\n";
        twelve_paths << u"/m/%1.mp3"_s.arg(i);
    }
    // Rules these cases pin down. An index above the path count, or a negative one, becomes 1, and
    // only the negative one is written back as 00001. An index of 0 stays 0. A file with no index
    // line gets "00001\r\n" put in front. With bare LF line ends, only the index line is rewritten
    // with CRLF, so "00002\na\nb\n" becomes "00002\r\na\nb\n".
    const Case cases[] = {
        {"new empty list", "", {}, 1, "00001\r\n"},
        {"index beyond the list",
         "00003\r\na\r\nb\r\n",
         {u"a"_s, u"b"_s},
         1,
         "00003\r\na\r\nb\r\n"},
        {"blank line is an entry",
         "00002\r\na\r\n\r\nb\r\n",
         {u"a"_s, u""_s, u"b"_s},
         2,
         "00002\r\na\r\n\r\nb\r\n"},
        {"index 0 stays", "00000\r\na\r\n", {u"a"_s}, 0, "00000\r\na\r\n"},
        {"index line only", "00001\r\n", {}, 1, "00001\r\n"},
        {"GBK path",
         "00001\r\n" + gbk("C:\\音乐\\a.mp3") + "\r\n",
         {windows_path},
         1,
         "00001\r\n" + gbk("C:\\音乐\\a.mp3") + "\r\n"},
        {"last line without end", "00002\r\na\r\nb", {u"a"_s, u"b"_s}, 2, "00002\r\na\r\nb"},
        {"bare LF lines", "00002\na\nb\n", {u"a"_s, u"b"_s}, 2, "00002\r\na\nb\n"},
        {"no index line",
         "/a.mp3\r\n/b.mp3\r\n",
         {u"/a.mp3"_s, u"/b.mp3"_s},
         1,
         "00001\r\n/a.mp3\r\n/b.mp3\r\n"},
        {"one path without any line end", "/x.mp3", {u"/x.mp3"_s}, 1, "00001\r\n/x.mp3\r\n"},
        // Any first line of five characters is the index line, read as a number.
        {"index line with letters", "2abcd\r\na\r\nb\r\n", {u"a"_s, u"b"_s}, 2, "2abcd\r\na\r\nb\r\n"},
        {"index line with blanks", " 0002\r\na\r\nb\r\n", {u"a"_s, u"b"_s}, 2, " 0002\r\na\r\nb\r\n"},
        {"index line without digits", "abcde\r\na\r\n", {u"a"_s}, 0, "abcde\r\na\r\n"},
        {"index line twelve", "12abc\r\n" + twelve, twelve_paths, 12, "12abc\r\n" + twelve},
        // Longer than 7 bytes: a proper index line takes its place.
        {"five Chinese characters are the index line",
         gbk("一二三四五\r\nb\r\n"),
         {u"b"_s},
         0,
         "00000\r\nb\r\n"},
        {"negative index", "-0003\r\na\r\n", {u"a"_s}, 1, "00001\r\na\r\n"},
        // A last line ended by a bare CR keeps its bytes: only the LF is added.
        {"a bare CR only", "\r", {u""_s}, 1, "00001\r\n\r\n"},
        {"last path ends in a bare CR",
         "/a.mp3\r\n/b.mp3\r",
         {u"/a.mp3"_s, u"/b.mp3"_s},
         1,
         "00001\r\n/a.mp3\r\n/b.mp3\r\n"},
        {"bare LF index line, last path ends in a bare CR",
         "00002\n/a.mp3\n/b.mp3\r",
         {u"/a.mp3"_s, u"/b.mp3"_s},
         2,
         "00002\r\n/a.mp3\n/b.mp3\r\n"},
        {"a path ending in CR", "00001\r\n/a.mp3\r\r\n", {u"/a.mp3\r"_s}, 1, "00001\r\n/a.mp3\r\r\n"},
        {"bytes that are no GBK are kept",
         "\xff\xfe.mp3\r\n",
         {text::from_gbk("\xff\xfe.mp3")},
         1,
         "00001\r\n\xff\xfe.mp3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("list.emp"), c.before);
        // Non-default values that the load must leave untouched, checked after it.
        w.state.failed_track_count = 2;
        w.state.playback_kind = PlaybackKind::station;
        load_music_list(w.window);
        EXPECT_EQ(w.state.music_list.items(), c.paths);
        EXPECT_EQ(w.state.track_index, c.index);
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(w.state.failed_track_count, 2);
        EXPECT_EQ(w.state.playback_kind, PlaybackKind::station);

        // What one load leaves, the next reads the same and leaves alone.
        load_music_list(w.window);
        EXPECT_EQ(w.state.music_list.items(), c.paths);
        EXPECT_EQ(w.state.track_index, c.index);
        EXPECT_EQ(file(), c.after);
    }
}

// Only a plain "*.emp" name is a music list: any other name from week.ini reads
// as an empty list, and neither the load nor the index write touches its file.
TEST_F(MusicListFile, NamesThatAreNoMusicListTouchNoFile) {
    const QByteArray hello = "hello\n";
    // A header with embedded NULs, so the length is given explicitly rather than stopping at the
    // first zero byte.
    const QByteArray database("SQLite format 3\0\x10\0", 19);
    const QByteArray list = "00003\r\n/a.mp3\r\n/b.mp3\r\n/c.mp3\r\n";
    dir.write(QStringLiteral("victim.txt"), hello);
    dir.write(QStringLiteral("list.emp"), list);
    dir.write(QStringLiteral("base/sys.mdb"), database);
    dir.write(QStringLiteral("base/notes.txt"), hello);
    dir.write(QStringLiteral("base/sub/list.emp"), list);
    // On POSIX, a backslash is an ordinary file name character, so this creates one file literally
    // named "..\list.emp" inside base.
    dir.write(QStringLiteral("base/..\\list.emp"), list);
    // Hex snapshots of every bystander file, so that any changed byte makes the before and after
    // lists differ.
    const auto files = [this] {
        QStringList out;
        for (const char* name : {"victim.txt", "list.emp", "base/sys.mdb", "base/notes.txt",
                                 "base/sub/list.emp", "base/..\\list.emp"})
            out << QString::fromLatin1(dir.read(QString::fromUtf8(name)).toHex());
        return out;
    };
    const QStringList before = files();

    // With base_dir one level down, "../victim.txt" and "../list.emp" would reach files outside
    // it.
    w.state.base_dir = dir.file(QStringLiteral("base"));
    for (const char* name : {"../victim.txt", "sys.mdb", "notes.txt", "sub/list.emp", "../list.emp",
                             "..\\list.emp", ""}) {
        SCOPED_TRACE(name);
        w.state.music_list_file = QString::fromUtf8(name);
        // A leftover entry, so that the empty-list check proves the load cleared the list.
        w.state.music_list.append(QStringLiteral("old"));
        load_music_list(w.window);
        EXPECT_TRUE(w.state.music_list.empty());
        EXPECT_EQ(w.state.track_index, 1);
        // A non-default index gives write_index_line something to write if it ever touched a file.
        w.state.track_index = 2;
        write_index_line(w.window);
        EXPECT_EQ(files(), before);
    }

    // The letter case of the extension does not matter.
    dir.write(QStringLiteral("base/晨读.EMP"), list);
    w.state.music_list_file = QStringLiteral("晨读.EMP");
    load_music_list(w.window);
    EXPECT_EQ(w.state.music_list.size(), 3);
    // The index 3 comes from the "00003" line of the list bytes.
    EXPECT_EQ(w.state.track_index, 3);
    EXPECT_TRUE(is_music_list_name(QStringLiteral("a.Emp")));
}

TEST_F(MusicListFile, AMissingFileIsAnEmptyListAndIsNotCreated) {
    w.state.music_list.append(QStringLiteral("old"));
    load_music_list(w.window);
    EXPECT_TRUE(w.state.music_list.empty());
    EXPECT_EQ(w.state.track_index, 1);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("list.emp"))));

    // Even with an index to save, writing does not create the missing file.
    w.state.track_index = 4;
    write_index_line(w.window);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("list.emp"))));
}

TEST_F(MusicListFile, AListStopsAtTheLargestIndexTheLineCanHold) {
    QByteArray bytes = "00007\r\n";
    // Two paths beyond the limit. The load keeps only the first music_list_limit of them.
    for (int i = 1; i <= music_list_limit + 2; ++i) bytes += "/m/" + QByteArray::number(i) + "\r\n";
    dir.write(QStringLiteral("list.emp"), bytes);
    load_music_list(w.window);
    EXPECT_EQ(w.state.music_list.size(), music_list_limit);
    // at() counts from 1 here, so the last entry kept is path number 99999, the largest index five
    // digits can hold.
    EXPECT_EQ(w.state.music_list.at(music_list_limit), QStringLiteral("/m/99999"));
    EXPECT_EQ(w.state.track_index, 7);
    // The paths beyond the limit are dropped from memory only; the file is not cut down.
    EXPECT_EQ(file(), bytes);
}

TEST_F(MusicListFile, WritingTheIndexChangesOnlyTheFirstSevenBytes) {
    const QByteArray paths = gbk("C:\\音乐\\a.mp3\r\n\r\n/b.wav\r\n");
    dir.write(QStringLiteral("list.emp"), "00001\r\n" + paths);
    // Each index is zero-padded to five digits, for example 12 to "00012\r\n". The paths after
    // byte 7 must stay byte for byte.
    for (const int index : {3, 12, 0, 99999}) {
        w.state.track_index = index;
        write_index_line(w.window);
        EXPECT_EQ(file(), QByteArray::number(index).rightJustified(5, '0') + "\r\n" + paths);
    }
}

TEST_F(MusicListFile, TheIndexIsNeverWrittenOverAPath) {
    // Replaced behind the program's back by a file without an index line.
    dir.write(QStringLiteral("list.emp"), "/a.mp3\r\n/b.mp3\r\n");
    w.state.track_index = 2;
    // A file without an index line keeps all its bytes, so no path gets overwritten.
    write_index_line(w.window);
    EXPECT_EQ(file(), QByteArray("/a.mp3\r\n/b.mp3\r\n"));

    dir.write(QStringLiteral("list.emp"), "");
    write_index_line(w.window);
    // An empty file does get an index line, taken from the track_index 2 set above.
    EXPECT_EQ(file(), QByteArray("00002\r\n"));
}

// Writes to regular files end with EFBIG past `bytes`, as they end with ENOSPC
// on a full disk: part of a write goes through, then the rest fails. For this
// process only, and only while it lives.
class FileSizeLimit {
public:
    // Saves the current limits so the destructor can restore them, then lowers only the soft
    // limit.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Without this the signal would end the process.
        signal_before_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Restores both the limit and the SIGXFSZ handler, so later cases and tests can write
    // normally.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_before_);
    }
    // Not copyable, so the restore runs exactly once.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signal_before_)(int) = nullptr;
};

// A failed append leaves the file as it was: no half path line at its end.
TEST_F(MusicListFile, AnAppendThatCannotBeWrittenWholeIsCutBack) {
    const QStringList paths{u"/音乐/第一首.mp3"_s, u"/音乐/第二首.mp3"_s};
    const struct {
        const char* name;
        QByteArray before;
        qint64 room;  // bytes the file may still grow by; -1: no limit
        QByteArray after;
    } cases[] = {
        {"room for part of a line", "00001\r\n/a.mp3\r\n", 10, "00001\r\n/a.mp3\r\n"},
        {"no room at all", "00001\r\n/a.mp3\r\n", 0, "00001\r\n/a.mp3\r\n"},
        {"room for the line end only", "00001\r\n/a.mp3", 2, "00001\r\n/a.mp3"},
        {"room enough", "00001\r\n/a.mp3", -1,
         "00001\r\n/a.mp3\r\n" + gbk("/音乐/第一首.mp3\r\n/音乐/第二首.mp3\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("list.emp"), c.before);
        {
            // Left empty for the "room enough" case, so that append runs with no limit. The inner
            // block ends the limit before file() reads the result.
            std::optional<FileSizeLimit> limit;
            // For example, the 15-byte "00001\r\n/a.mp3\r\n" plus 10 gives 25 bytes. The first GBK
            // line "/音乐/第一首.mp3\r\n" is 18 bytes, so only part of it fits. In "room for the line
            // end only", the missing "\r\n" fits but the path after it does not, and both are cut
            // back.
            if (c.room >= 0) limit.emplace(c.before.size() + c.room);
            append_to_music_list(w.window, paths);
        }
        EXPECT_EQ(file(), c.after);
    }
}

}  // namespace
