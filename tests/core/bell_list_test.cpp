/*
 * Tests the bell and music-list loaders against files written into a temporary base folder, with a
 * fresh ProgramState pointed at that folder each time. They cover the file-name rules and the four
 * built-in bell words listed after the files. They also cover the listing built from the timetable
 * and that bell_file_path refuses names that would reach outside the bell folder.
 */
#include "core/bell_list.h"
#include "core/program_state.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

TEST(BellList, CatalogueNamesFollowTheDotRule) {
    TempDir dir;
    for (const char* name : {"b.emp", "a.EMP", "x.y.emp", "notes.txt", "c.emp.bak"})
        dir.write(QString::fromUtf8(name), "00001\r\n");
    ProgramState state;
    state.base_dir = dir.path();
    load_music_list_catalogue(state);
    // Only a final .emp, in any case, marks a list. a.EMP and b.emp lose it, but x.y.emp is listed
    // whole. The names come out in name order, although b.emp was written first.
    EXPECT_EQ(state.music_list_names.items(), QStringList({"a", "b", "x.y.emp"}));
}

TEST(BellList, BellNamesEndWithTheFourWordsAndFeedTheListing) {
    TempDir dir;
    for (const char* name : {"铃声/上课.mp3", "铃声/下课.y.MP3", "铃声/语音.wav", "铃声/警报.wma"})
        dir.write(QString::fromUtf8(name), "x");
    ProgramState state;
    state.base_dir = dir.path();
    state.timetable_row_count = 1;
    state.timetable_times.append("08:00:00");
    state.timetable_bells.append("上课");
    load_bell_names(state);
    // 下课.y.MP3 loses only its last extension, while 语音.wav and 警报.wma are not listed at all.
    EXPECT_EQ(state.bell_names.items(),
              QStringList({"上课", "下课", "天气预报", "放音乐", "语音朗读", "播电台"}));
    compose_bell_name_listing(state);
    EXPECT_EQ(state.bell_name_listing,
              "\r\n    08:00:00——上课\r\n\r\n\r\n\r\n\r\n    以下是列出设计铃声时用的铃声名\r\n\r\n"
              "《上课》《下课》《天气预报》《放音乐》《语音朗读》《播电台》");
}

TEST(BellList, MissingBellFolderLeavesOnlyTheWords) {
    TempDir dir;
    ProgramState state;
    state.base_dir = dir.path();
    load_bell_names(state);
    EXPECT_EQ(state.bell_names.items(), QStringList({"天气预报", "放音乐", "语音朗读", "播电台"}));
}

TEST(BellList, BellNamesThatLeadOutOfTheBellFolderNameNoFile) {
    TempDir dir;
    dir.write(QStringLiteral("外面.mp3"), "x");
    dir.write(QStringLiteral("铃声/上课.mp3"), "x");
    for (const char* name : {"../外面", "..", "上..课", "a/b", "/etc/passwd", "..\\外面"}) {
        EXPECT_EQ(bell_file_path(dir.path(), QString::fromUtf8(name)), QString()) << name;
    }
    EXPECT_EQ(bell_file_path(dir.path(), QStringLiteral("上课")), dir.file(QStringLiteral("铃声/上课.mp3")));
}
