/*
 * Tests the music list window, opened and closed by the main window's 超级按钮1, and the list
 * catalogue buttons of the settings window. MusicListTest uses TestWindow's window, state and base
 * directory, with a scripted player. It writes list files with list_bytes, loads them and drives
 * the window's buttons. It then reads the tree view, the in-memory list, track_index and the file
 * bytes back. File and text dialogs and warning boxes are replaced through services, so each test
 * decides what the user picks and can record what was asked. CatalogueTest adds three catalogue
 * names and an open settings window.
 */
#include "sound/music_list_window.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <csignal>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/settings.h"
#include "platform/text.h"
#include "sound/music_list_catalogue.h"
#include "sound/music_list_file.h"
#include "sound/playback_session.h"
#include "sound/settings_window.h"
#include "sound/weather_session.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds list file bytes in the expected layout: the index right-justified with zeros, so 2
// becomes "00002\r\n", then each path as GBK followed by CRLF.
QByteArray list_bytes(int index, const QStringList& paths) {
    QByteArray bytes = QByteArray::number(index).rightJustified(5, '0') + "\r\n";
    for (const QString& path : paths) bytes += text::to_gbk(path) + "\r\n";
    return bytes;
}

// A main window with a scripted player and the current list "list.emp".
class MusicListTest : public ::testing::Test, protected TestWindow {
protected:
    // The window takes ownership of the scripted player. The raw pointer is kept only to inspect
    // its calls.
    MusicListTest() {
        auto owned = std::make_unique<ScriptedMediaPlayer>();
        player = owned.get();
        window.set_player(std::move(owned));
        state.music_list_file = u"list.emp"_s;
        wire_music_list_window(playback, weather);
    }

    // Writes the file, then loads it, so the state matches the bytes on disk before the window
    // opens.
    void make_list(int index, const QStringList& paths) {
        base.write(state.music_list_file, list_bytes(index, paths));
        load_music_list(window);
    }
    QByteArray file() const { return base.read(state.music_list_file); }
    // Clicks only when no window is open, because a click on an open window closes it, as the
    // first test shows.
    MusicListWindow* open() {
        if (!playback.music_window) window.ui.超级按钮1->click();
        return playback.music_window;
    }
    // Column 0 of each top-level row, in view order, for comparison with the in-memory list.
    QStringList items() {
        QStringList texts;
        QTreeWidget* view = playback.music_window->ui.播放列表框;
        for (int i = 0; i < view->topLevelItemCount(); ++i) texts << view->topLevelItem(i)->text(0);
        return texts;
    }
    // Sorted, so that comparisons do not depend on the order selectedRows returns.
    QList<int> selected() {
        QList<int> rows;
        for (const QModelIndex& index :
             playback.music_window->ui.播放列表框->selectionModel()->selectedRows())
            rows << index.row();
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Clears the selection first, so exactly the given rows end up selected; an empty list selects
    // nothing.
    void select(const QList<int>& rows) {
        QTreeWidget* view = playback.music_window->ui.播放列表框;
        view->clearSelection();
        for (int row : rows) view->topLevelItem(row)->setSelected(true);
    }

    // Owned by the window; it is valid for as long as the fixture's window lives.
    ScriptedMediaPlayer* player;
    PlaybackSession playback{window};
    WeatherSession weather{window};
};

}  // namespace

TEST_F(MusicListTest, TheButtonOpensAndClosesTheWindow) {
    make_list(2, {u"/m/a.mp3"_s, u"C:\\音乐\\b.mp3"_s, u"/m/c.mp3"_s});
    MusicListWindow* music = open();
    ASSERT_TRUE(music);
    EXPECT_EQ(state.music_window_open, 1);
    EXPECT_TRUE(music->isVisible());
    EXPECT_FALSE(music->isModal());
    EXPECT_EQ(music->size(), QSize(312, 221));
    EXPECT_EQ(music->windowTitle(), u"音乐列表(list)"_s);
    EXPECT_EQ(music->ui.播放列表框->headerItem()->text(0), u"歌曲名"_s);
    EXPECT_EQ(items(), state.music_list.items());
    // Index 2 selects row 1, because rows count from 0 while the index counts from 1.
    EXPECT_EQ(selected(), QList<int>{1});

    // A QPointer becomes null once its window is deleted, which shows that the second click
    // destroys the window instead of hiding it.
    QPointer<MusicListWindow> first = music;
    window.ui.超级按钮1->click();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(state.music_window_open, 0);
    EXPECT_EQ(playback.music_window, nullptr);

    // Closed by its close box, it opens again at the next click.
    first = open();
    first->close();
    // Runs the pending deferred deletions, so a deletion scheduled by the close has happened
    // before the QPointer check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(state.music_window_open, 0);
    window.ui.超级按钮1->click();
    EXPECT_TRUE(playback.music_window);
    EXPECT_EQ(state.music_window_open, 1);
}

// The caption takes the file name up to its first dot, so "a.b.emp" gives "(a)".
TEST_F(MusicListTest, TheCaptionNamesTheListUpToItsFirstDot) {
    const struct {
        QString file;
        QString caption;
    } cases[] = {{u"list.emp"_s, u"音乐列表(list)"_s},
                 {u"a.b.emp"_s, u"音乐列表(a)"_s},
                 {u"早操.EMP"_s, u"音乐列表(早操)"_s}};
    for (const auto& c : cases) {
        state.music_list_file = c.file;
        make_list(5, {u"/m/a.mp3"_s});  // an index beyond the list selects track 1
        MusicListWindow* music = open();
        EXPECT_EQ(music->windowTitle(), c.caption);
        EXPECT_EQ(selected(), QList<int>{0});
        // Closes the window, so the next case opens a fresh one with the new caption.
        window.ui.超级按钮1->click();
    }
}

TEST_F(MusicListTest, AddedTracksGoToTheEndOfListWindowAndFile) {
    make_list(2, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    const QStringList chosen{u"/m/新歌.mp3"_s, u"/m/a.mp3"_s, u"/film/c.MP4"_s};
    QString title, filter;
    QStringList answer;
    // Replaces the open-files dialog. It records the title and filter, and returns whatever answer
    // holds; an empty answer counts as a cancel.
    services.dialogs.open_files = [&](QWidget*, const QString& t, const QString& f) {
        title = t;
        filter = f;
        return answer;
    };
    MusicListWindow* music = open();

    music->ui.异形框1->click();  // cancelled
    EXPECT_EQ(file(), list_bytes(2, {u"/m/a.mp3"_s, u"/m/b.mp3"_s}));
    EXPECT_EQ(items().size(), 2);
    EXPECT_EQ(title, u"请选择音乐文件"_s);
    EXPECT_EQ(
        filter,
        u"音乐文件|*.MP3;*.WAV;*.WMA;*.midi;*.asf;*.wm;*.snd;*.au;*.mid|"
        u"电影文件|*.DAT;*.MPG;*.AVI;*.wmv;*.mpeg;*.m1v;*.mp2;*.rmvb;*.rm;*.flv;*.mp4;*.3gp"_s);

    // The choice repeats /m/a.mp3 and has an upper-case extension; both are appended as given.
    answer = chosen;
    music->ui.异形框1->click();
    const QStringList all = QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s} + chosen;
    EXPECT_EQ(file(), list_bytes(2, all));
    EXPECT_EQ(items(), all);
    EXPECT_EQ(state.music_list.items(), all);
    // Adding tracks leaves the current index at 2 and does not touch the player.
    EXPECT_EQ(state.track_index, 2);
    EXPECT_TRUE(player->calls.isEmpty());
}

TEST_F(MusicListTest, AddingAfterALastLineWithoutItsEndKeepsBothPaths) {
    base.write(u"list.emp"_s, "00001\r\n/m/a.mp3");
    load_music_list(window);
    services.dialogs.open_files = [](QWidget*, const QString&, const QString&) {
        return QStringList{u"/m/b.mp3"_s};
    };
    open()->ui.异形框1->click();
    // The missing CRLF after /m/a.mp3 is written before the new path, so a reload sees two paths
    // instead of one joined line.
    EXPECT_EQ(file(), QByteArray("00001\r\n/m/a.mp3\r\n/m/b.mp3\r\n"));
    load_music_list(window);
    EXPECT_EQ(state.music_list.items(), (QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s}));
}

TEST_F(MusicListTest, DeletingRewritesTheFileWithTheIndexFromBefore) {
    const QStringList abc{u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s};
    // index_after shows how deleting shifts the current track. Removing row 0 with index 3 gives
    // 2; removing the current last track 3 gives 2; removing all tracks gives 0. Removing row 2 of
    // two equal paths removes that row, not the first match.
    const struct Case {
        const char* name;
        int index;
        QStringList paths;
        QList<int> rows;
        QStringList left;
        int index_after;
    } cases[] = {
        {"the current last track", 3, abc, {2}, {u"/m/a.mp3"_s, u"/m/b.mp3"_s}, 2},
        {"a track in front of the current one", 3, abc, {0}, {u"/m/b.mp3"_s, u"/m/c.mp3"_s}, 2},
        {"a track after the current one", 1, abc, {1}, {u"/m/a.mp3"_s, u"/m/c.mp3"_s}, 1},
        {"several tracks", 2, abc, {0, 2}, {u"/m/b.mp3"_s}, 1},
        {"every track", 2, abc, {0, 1, 2}, {}, 0},
        {"the second of two equal paths",
         1,
         {u"/m/a.mp3"_s, u"/m/x.mp3"_s, u"/m/a.mp3"_s},
         {2},
         {u"/m/x.mp3"_s, u"/m/a.mp3"_s},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_list(c.index, c.paths);
        MusicListWindow* music = open();
        select(c.rows);
        music->ui.异形框2->click();
        // The file keeps the index from before the delete. In "the current last track", for
        // example, it still reads 00003 while track_index is 2.
        EXPECT_EQ(file(), list_bytes(c.index, c.left));
        EXPECT_EQ(state.music_list.items(), c.left);
        EXPECT_EQ(items(), c.left);
        EXPECT_EQ(state.track_index, c.index_after);
        // Closes the window between cases, so each case opens it over a freshly loaded list.
        window.ui.超级按钮1->click();
    }
    EXPECT_TRUE(player->calls.isEmpty());  // what plays goes on playing
}

TEST_F(MusicListTest, DeletingNothingWritesNothing) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    // LF-only bytes written after the load. A rewrite would produce CRLF lines, so any write shows
    // up as changed bytes.
    base.write(u"list.emp"_s, "00001\n/m/a.mp3\n/m/b.mp3\n");  // bytes a rewrite would change
    MusicListWindow* music = open();
    select({});
    music->ui.异形框2->click();
    EXPECT_EQ(file(), QByteArray("00001\n/m/a.mp3\n/m/b.mp3\n"));
    EXPECT_EQ(items().size(), 2);
}

TEST_F(MusicListTest, AFailedRewriteLosesNothing) {
    QStringList paths;
    // 200 paths of about 45 bytes each make a list far larger than the 1000-byte limit set below,
    // so the rewrite cannot complete.
    for (int i = 0; i < 200; ++i)
        paths << u"/music/a rather long folder name/track %1.mp3"_s.arg(i);
    make_list(1, paths);
    const QByteArray before = file();
    MusicListWindow* music = open();
    select({0});

    // Files may not grow beyond 1000 bytes: the new list cannot be written.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    rlimit small = old_limit;
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);
    music->ui.异形框2->click();
    // The limit and handler are restored right after the click, before any check writes or reads
    // files.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(file(), before);
    // Only list.emp is left, hidden files included, so the failed rewrite leaves no extra file
    // behind.
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.emp"_s});
}

TEST_F(MusicListTest, ADoubleClickPlaysTheTrackAndSavesItsIndex) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s});
    // Skips the 7-byte index line "00001\r\n"; only that line may change.
    const QByteArray paths = file().mid(7);
    MusicListWindow* music = open();
    QTreeWidget* view = music->ui.播放列表框;
    const QRect last = view->visualItemRect(view->topLevelItem(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, last.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, last.center());

    EXPECT_EQ(state.track_index, 3);
    // Only the index line is rewritten, to the clicked track's index 3.
    EXPECT_EQ(file(), "00003\r\n" + paths);
    EXPECT_EQ(state.playback_kind, PlaybackKind::music);
    EXPECT_EQ(player->started, QStringList{u"/m/c.mp3"_s});
    // The current medium is stopped and closed before the chosen track starts.
    EXPECT_EQ(player->calls.mid(0, 2), (QStringList{u"stop"_s, u"close"_s}));
    EXPECT_TRUE(window.ui.下一首按钮->isEnabled());  // the music-list look
    EXPECT_EQ(selected(), QList<int>{2});
}

TEST_F(MusicListTest, SwitchingListsOpensTheSettingsWindow) {
    make_list(1, {u"/m/a.mp3"_s});
    MusicListWindow* music = open();
    music->ui.异形框3->click();
    // The settings window is created as a child of the music list window and shown modal.
    auto* settings = music->findChild<SettingsWindow*>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_TRUE(settings->isModal());
}

namespace {

// The settings window's list buttons, over the lists a, b and the current list.
class CatalogueTest : public MusicListTest {
protected:
    // a.emp holds one path, b.emp is empty, and list.emp is the current list. The catalogue names
    // are appended in that order, then the settings window opens. Warnings are recorded instead of
    // shown.
    CatalogueTest() {
        base.write(u"a.emp"_s, "00001\r\n/m/a.mp3\r\n");
        base.write(u"b.emp"_s, "");
        make_list(1, {u"/m/x.mp3"_s});
        for (const char* name : {"a", "b", "list"})
            state.music_list_names.append(QString::fromUtf8(name));
        settings = open_settings_window(playback, weather);
        services.message_boxes.warning = [this](QWidget*, const QString& text) {
            warnings << text;
        };
    }
    // Scripts the text input dialog. Each call records "title|prompt|initial", and std::nullopt
    // stands for a cancel.
    void answer(std::optional<QString> text) {
        services.dialogs.input_text = [this, text](QWidget*, const QString& title,
                                                   const QString& prompt, const QString& initial) {
            asked << title + u'|' + prompt + u'|' + initial;
            return text;
        };
    }
    QStringList box_items() const {
        QStringList names;
        for (int i = 0; i < settings->ui.选择列表框1->count(); ++i)
            names << settings->ui.选择列表框1->item(i)->text();
        return names;
    }
    // The *.emp files in the base directory, hidden ones included, so any created or deleted list
    // shows up.
    QStringList files() const {
        return QDir(base.path()).entryList({u"*.emp"_s}, QDir::Files | QDir::Hidden);
    }

    SettingsWindow* settings;
    QStringList warnings;
    QStringList asked;
};

}  // namespace

TEST_F(CatalogueTest, AddCreatesAnEmptyListOnce) {
    answer(u"新建列表"_s);
    settings->ui.按钮4->click();
    // The dialog is titled 新建音乐列表, with an empty prompt and 新建列表 as the initial text.
    EXPECT_EQ(asked, QStringList{u"新建音乐列表||新建列表"_s});
    EXPECT_TRUE(QFile::exists(base.file(u"新建列表.emp"_s)));
    // The new list file is created empty, with no index line.
    EXPECT_EQ(base.read(u"新建列表.emp"_s), QByteArray());
    EXPECT_EQ(state.music_list_names.items(),
              (QStringList{u"a"_s, u"b"_s, u"list"_s, u"新建列表"_s}));
    EXPECT_EQ(box_items(), state.music_list_names.items());
    // The new entry is unchecked, and the current list stays list.emp.
    EXPECT_EQ(settings->ui.选择列表框1->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(state.music_list_file, u"list.emp"_s);

    // The name of an existing list: its file stays as it is, the name is listed twice.
    answer(u"a"_s);
    settings->ui.按钮4->click();
    EXPECT_EQ(base.read(u"a.emp"_s), QByteArray("00001\r\n/m/a.mp3\r\n"));
    EXPECT_EQ(box_items(), (QStringList{u"a"_s, u"b"_s, u"list"_s, u"新建列表"_s, u"a"_s}));
    EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(CatalogueTest, AddRefusesNamesThatAreNoPlainFileName) {
    const QStringList before = files();
    // Refused names: empty, or containing "/" or "\". Each one gives the same warning and creates
    // no file.
    for (const QString& name : {u""_s, u"x/y"_s, u"../z"_s, u"..\\z"_s, u"/tmp/q"_s}) {
        SCOPED_TRACE(name.toStdString());
        warnings.clear();
        answer(name);
        settings->ui.按钮4->click();
        EXPECT_EQ(warnings, QStringList{u"列表名不能为空，也不能含有“/”或“\\”"_s});
        EXPECT_EQ(box_items(), (QStringList{u"a"_s, u"b"_s, u"list"_s}));
        EXPECT_EQ(files(), before);
    }
    warnings.clear();
    answer(std::nullopt);  // cancelled
    settings->ui.按钮4->click();
    EXPECT_TRUE(warnings.isEmpty());
    EXPECT_EQ(state.music_list_names.size(), 3);
    EXPECT_EQ(files(), before);
}

TEST_F(CatalogueTest, DeleteRemovesTheCurrentItemsList) {
    QListWidget* box = settings->ui.选择列表框1;
    // With no current item, 按钮5 deletes nothing.
    box->setCurrentItem(nullptr);
    settings->ui.按钮5->click();  // no current item: nothing happens
    EXPECT_EQ(files(), (QStringList{u"a.emp"_s, u"b.emp"_s, u"list.emp"_s}));

    // Row 1 is b, so b.emp and its catalogue name go.
    box->setCurrentRow(1);
    settings->ui.按钮5->click();
    EXPECT_EQ(files(), (QStringList{u"a.emp"_s, u"list.emp"_s}));
    EXPECT_EQ(state.music_list_names.items(), (QStringList{u"a"_s, u"list"_s}));
    EXPECT_EQ(box_items(), state.music_list_names.items());

    // The current list too, without touching what is loaded.
    box->setCurrentRow(1);
    settings->ui.按钮5->click();
    EXPECT_EQ(files(), QStringList{u"a.emp"_s});
    EXPECT_EQ(state.music_list_file, u"list.emp"_s);
    EXPECT_EQ(state.music_list.items(), QStringList{u"/m/x.mp3"_s});
}

// A list copied from Windows may end in ".EMP": chosen, used and deleted by its
// catalogue name, it is that file that is read, written and deleted, and no
// second, empty list of the same name appears beside it.
TEST_F(MusicListTest, AListWhoseExtensionIsNotLowerCaseKeepsItsFileName) {
    make_list(1, {u"/m/x.mp3"_s});
    base.write(u"早操.EMP"_s, list_bytes(2, {u"/m/一.mp3"_s, u"/m/二.mp3"_s}));
    // The catalogue is rebuilt from the files in the base directory, listing 早操.EMP by its name
    // without extension.
    load_music_list_catalogue(state);
    ASSERT_EQ(state.music_list_names.items(), (QStringList{u"list"_s, u"早操"_s}));
    auto files = [this] { return QDir(base.path()).entryList({u"*"_s}, QDir::Files); };

    SettingsWindow* settings = open_settings_window(playback, weather);
    QListWidget* box = settings->ui.选择列表框1;
    // Checking the item switches the current list to the exact file name and saves that name under
    // listfile in week.ini.
    box->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(state.music_list_file, u"早操.EMP"_s);
    EXPECT_EQ(read_setting(state.base_dir, week_keys::listfile), u"早操.EMP"_s);
    EXPECT_EQ(state.music_list.items(), (QStringList{u"/m/一.mp3"_s, u"/m/二.mp3"_s}));
    EXPECT_EQ(state.track_index, 2);

    services.dialogs.open_files = [](QWidget*, const QString&, const QString&) {
        return QStringList{u"/m/三.mp3"_s};
    };
    open()->ui.异形框1->click();
    // The append goes to 早操.EMP itself, keeping its index 2.
    EXPECT_EQ(base.read(u"早操.EMP"_s),
              list_bytes(2, {u"/m/一.mp3"_s, u"/m/二.mp3"_s, u"/m/三.mp3"_s}));
    settings->close();
    settings = open_settings_window(playback, weather);
    box = settings->ui.选择列表框1;
    // Reopened, the settings window still shows 早操 as the checked list.
    EXPECT_EQ(box->item(1)->checkState(), Qt::Checked);

    // 添加 with its name finds the list there already.
    services.dialogs.input_text = [](QWidget*, const QString&, const QString&, const QString&) {
        return std::optional<QString>(u"早操"_s);
    };
    settings->ui.按钮4->click();
    // No second 早操.emp file appears beside the upper-case one.
    EXPECT_EQ(files(), (QStringList{u"list.emp"_s, u"week.ini"_s, u"早操.EMP"_s}));

    box->setCurrentRow(1);
    settings->ui.按钮5->click();
    // Deleting row 1 removes 早操.EMP itself.
    EXPECT_EQ(files(), (QStringList{u"list.emp"_s, u"week.ini"_s}));
}
