#pragma once

// An installation with sys.mdb and a bell folder in a temporary base folder, the
// main window over it, and the dialogs answered by the test. Shared by the
// editor tests.

#include "core/bell_list.h"
#include "core/database_loading.h"
#include "core/grid_control.h"
#include "editor/timetable_editor_window.h"
#include "editor/timetable_grid.h"
#include "platform/database.h"
#include "platform/record_set.h"
#include "platform/replace_table.h"
#include "platform/windows_colour.h"
#include "support/grid_input.h"
#include "support/test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace editing {

inline const QString password = QStringLiteral("1234567");

// A record of table 铃声 written as "时间|铃声|flags", the flags 周一 … 周日 in
// the table's column order, for example "08:00:00|上课铃|是是是是是否否".
inline QStringList record(const QString& row) {
    const QStringList parts = row.split(u'|');
    QStringList fields{parts.value(0), parts.value(1)};
    for (QChar flag : parts.value(2)) fields << QString(flag);
    while (fields.size() < 9) fields << QString();
    return fields;
}

inline QString row_text(const QStringList& fields) {
    return fields.mid(0, 2).join(u'|') + u'|' + fields.mid(2).join(QString());
}

// The data rows of the editor grid in the same form, a day "是" when ticked.
inline QStringList grid_rows(const GridControl& grid) {
    QStringList out;
    for (const QStringList& fields : timetable_grid::records(grid)) out << row_text(fields);
    return out;
}

struct Installation {
    explicit Installation(const QStringList& rows = {},
                          const QStringList& bells = {QStringLiteral("上课铃"),
                                                      QStringLiteral("下课")}) {
        services().install.database_password = password;
        services().message_boxes.warning = [this](QWidget*, const QString& text) {
            warnings << text;
        };
        services().message_boxes.ok_cancel = [this](QWidget*, const QString& text) {
            questions << text;
            return answer_ok;
        };
        services().file_dialogs.open = [this](QWidget*, const FileDialogRequest& request) {
            requests << request;
            return open_answers.isEmpty() ? QString() : open_answers.takeFirst();
        };
        services().file_dialogs.save = [this](QWidget*, const FileDialogRequest& request) {
            requests << request;
            return save_answers.isEmpty() ? QString() : save_answers.takeFirst();
        };
        wire_timetable_editor(window());
        window().set_reload_hook([this] {
            ++reloads;
            reload();
        });
        for (const QString& bell : bells) test.base.write(QStringLiteral("铃声/%1.mp3").arg(bell), bell.toUtf8());
        made_ = store(rows);
        reload();
    }

    PlatformServices& services() { return test.services; }
    MainWindow& window() { return test.window; }
    ProgramState& state() { return test.state; }
    QString path(const QString& name) const { return test.base.file(name); }

    // sys.mdb anew, its table 铃声 holding `rows`; false, and reported, when it
    // could not be made.
    [[nodiscard]] bool store(const QStringList& rows) {
        const QString file = path(QStringLiteral("sys.mdb"));
        QFile::remove(file);
        QList<QStringList> records;
        for (const QString& row : rows) records << record(row);
        Database database;
        const bool stored = Database::create(file, password) && database.open(file, password) &&
                            replace_table(database, QStringLiteral("铃声"),
                                          timetable_grid::create_statement, records);
        EXPECT_TRUE(stored) << "sys.mdb with table 铃声 could not be made";
        return stored;
    }

    // The records of table 铃声 in the order they were stored.
    QStringList stored_rows() {
        Database database;
        EXPECT_TRUE(database.open(path(QStringLiteral("sys.mdb")), password));
        RecordSet records;
        EXPECT_TRUE(records.open(database, QStringLiteral("select * from 铃声 order by rowid")));
        QStringList out;
        for (records.move_first(); !records.eof(); records.move_next()) {
            QStringList fields;
            for (const QString& name : records.field_names()) fields << records.field(name);
            out << row_text(fields);
        }
        return out;
    }

    // The timetable part of the program's reload: the bell folder and table 铃声
    // into the state and the main grid.
    void reload() {
        window().ui.高级表格1->reset();
        SystemTables tables = read_system_tables(path(QStringLiteral("sys.mdb")), password);
        load_bell_names(state());
        apply_timetable(window(), tables);
    }

    // The in-memory timetable in the stored form.
    QStringList timetable() {
        QStringList out;
        const int weekday_of_field[] = {2, 3, 4, 5, 6, 7, 1};
        for (int row = 1; row <= state().timetable_row_count; ++row) {
            QString flags;
            for (int weekday : weekday_of_field) flags += state().timetable_days.at(weekday, row);
            out << state().timetable_times.at(row) + u'|' + state().timetable_bells.at(row) + u'|' +
                       flags;
        }
        return out;
    }

    // The timetable editor, opened with 编辑查看 on the installation made by the
    // constructor; nullptr when either did not come about: the test asserts it.
    [[nodiscard]] TimetableEditorWindow* open_editor() {
        if (!made_) return nullptr;
        window().ui.异形框1->click();
        return window().findChild<TimetableEditorWindow*>();
    }

    TestWindow test;
    QStringList warnings;
    QStringList questions;
    bool answer_ok = true;
    QStringList open_answers;
    QStringList save_answers;
    QList<FileDialogRequest> requests;
    int reloads = 0;

private:
    bool made_ = false;  // sys.mdb as the constructor was asked for
};

template <typename Control>
Control& control(QWidget& window, const char* name) {
    auto* found = window.findChild<Control*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

inline GridControl& grid_of(QWidget& window) { return control<GridControl>(window, "高级表格1"); }

inline void click_button(QWidget& window, const char* name) {
    control<QPushButton>(window, name).click();
}

// A tick set or cleared by the user, as a click in the box does.
inline void user_tick(GridControl& grid, int row, int column, bool ticked) {
    grid.item(row, column)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Text typed by the user into a cell.
inline void user_type(GridControl& grid, int row, int column, const QString& text) {
    grid.item(row, column)->setText(text);
}

// Runs the deletion of windows closed with WA_DeleteOnClose.
inline void delete_closed_windows() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline void press_escape(QWidget& target) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
}

// The user's choice of `text` in the bell drop-down of `row`; a fatal failure
// when it is not offered: call it in ASSERT_NO_FATAL_FAILURE.
inline void choose_bell(GridControl& grid, int row, const QString& text) {
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, row, timetable_grid::bell_column, text));
}

// The background of every data row, one letter per cell: w white, g green, r red.
inline QStringList colours(const GridControl& grid) {
    QStringList out;
    for (int row = 1; row < grid.row_count(); ++row) {
        QString line;
        for (int column = 0; column < grid.column_count(); ++column) {
            const int colour = grid.background(row, column);
            line += colour == windows_colour::white   ? u'w'
                    : colour == windows_colour::green ? u'g'
                    : colour == windows_colour::red   ? u'r'
                                                      : u'?';
        }
        out << line;
    }
    return out;
}

}  // namespace editing
