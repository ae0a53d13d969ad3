#include "sound/music_list_file.h"

#include <gtest/gtest.h>

#include <QFile>

#include "platform/text.h"
#include "support/test_window.h"
#include "support/temp_dir.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class MusicListFile : public ::testing::Test {
protected:
    MusicListFile() {
        w.state.base_dir = dir.path();
        w.state.music_list_file = QStringLiteral("list.emp");
    }
    QByteArray file() const { return dir.read(QStringLiteral("list.emp")); }

    TempDir dir;
    TestWindow w;
};

QByteArray gbk(const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); }

TEST_F(MusicListFile, LoadsTheIndexAndThePaths) {
    struct Case {
        const char* name;
        QByteArray before;
        QStringList paths;
        int index;
        QByteArray after;  // the file after the load
    };
    const QString windows_path = QString::fromUtf8("C:\\音乐\\a.mp3");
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
         "a.mp3\r\nb.mp3\r\n",
         {u"a.mp3"_s, u"b.mp3"_s},
         1,
         "00001\r\na.mp3\r\nb.mp3\r\n"},
        {"one path without any line end", "x.mp3", {u"x.mp3"_s}, 1, "00001\r\nx.mp3\r\n"},
        {"five Chinese characters are a path",
         gbk("一二三四五\r\nb\r\n"),
         {u"一二三四五"_s, u"b"_s},
         1,
         "00001\r\n" + gbk("一二三四五\r\nb\r\n")},
        {"negative index", "-0003\r\na\r\n", {u"a"_s}, 1, "00001\r\na\r\n"},
        {"bytes that are no GBK are kept",
         "\xff\xfe.mp3\r\n",
         {text::from_gbk("\xff\xfe.mp3")},
         1,
         "00001\r\n\xff\xfe.mp3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("list.emp"), c.before);
        w.state.failed_track_count = 2;
        w.state.playback_kind = PlaybackKind::station;
        load_music_list(w.window);
        EXPECT_EQ(w.state.music_list.items(), c.paths);
        EXPECT_EQ(w.state.track_index, c.index);
        EXPECT_EQ(file(), c.after);
        EXPECT_EQ(w.state.failed_track_count, 2);
        EXPECT_EQ(w.state.playback_kind, PlaybackKind::station);
    }
}

TEST_F(MusicListFile, AMissingFileIsAnEmptyListAndIsNotCreated) {
    w.state.music_list.append(QStringLiteral("old"));
    load_music_list(w.window);
    EXPECT_TRUE(w.state.music_list.empty());
    EXPECT_EQ(w.state.track_index, 1);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("list.emp"))));

    w.state.track_index = 4;
    write_index_line(w.window);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("list.emp"))));
}

TEST_F(MusicListFile, AListStopsAtTheLargestIndexTheLineCanHold) {
    QByteArray bytes = "00007\r\n";
    for (int i = 1; i <= music_list_limit + 2; ++i) bytes += "/m/" + QByteArray::number(i) + "\r\n";
    dir.write(QStringLiteral("list.emp"), bytes);
    load_music_list(w.window);
    EXPECT_EQ(w.state.music_list.size(), music_list_limit);
    EXPECT_EQ(w.state.music_list.at(music_list_limit), QStringLiteral("/m/99999"));
    EXPECT_EQ(w.state.track_index, 7);
    EXPECT_EQ(file(), bytes);
}

TEST_F(MusicListFile, WritingTheIndexChangesOnlyTheFirstSevenBytes) {
    const QByteArray paths = gbk("C:\\音乐\\a.mp3\r\n\r\n/b.wav\r\n");
    dir.write(QStringLiteral("list.emp"), "00001\r\n" + paths);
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
    write_index_line(w.window);
    EXPECT_EQ(file(), QByteArray("/a.mp3\r\n/b.mp3\r\n"));

    dir.write(QStringLiteral("list.emp"), "");
    write_index_line(w.window);
    EXPECT_EQ(file(), QByteArray("00002\r\n"));
}

}  // namespace
