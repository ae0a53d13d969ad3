/*
 * Moves the system tasks between ProgramState and the grid. fill writes row 0 as the header and
 * each task to the row of its 1-based index. item_choices supplies the 项目 words for an action.
 * records reads the data rows back as database records in column order.
 */
#include "schedule/task_grid.h"

#include "core/grid_control.h"
#include "core/program_state.h"

namespace task_grid {

namespace {

// Indexed by column number, so the order follows event_column through item_column.
const QStringList headers{QStringLiteral("事件"), QStringLiteral("重复"),
                          QStringLiteral("起始日期"), QStringLiteral("时间"),
                          QStringLiteral("项目")};
const QStringList event_words{QStringLiteral("切换音乐列表"),   QStringLiteral("切换电台"),
                              QStringLiteral("切换星期"),       QStringLiteral("网络校对时间"),
                              QStringLiteral("开启运行时间表"), QStringLiteral("关闭运行时间表"),
                              QStringLiteral("关机"),           QStringLiteral("开功放"),
                              QStringLiteral("关功放")};
const QStringList weekday_words{QStringLiteral("星期一"), QStringLiteral("星期二"),
                                QStringLiteral("星期三"), QStringLiteral("星期四"),
                                QStringLiteral("星期五"), QStringLiteral("星期六"),
                                QStringLiteral("星期日")};

// The items are cleared and added before the column becomes a drop-down, the same order
// fill_task_item_choices keeps.
void set_drop_down(GridControl& grid, int column, const QStringList& words) {
    grid.clear_items();
    for (const QString& word : words) grid.add_item(word);
    grid.set_column_kind(column, GridControl::ColumnKind::drop_down);
}

}  // namespace

void fill(GridControl& grid, const ProgramState& state) {
    // The row count follows task_events, and the other four arrays are read at the same indices.
    // Three tasks give four rows, 0 to 3.
    const int n = state.task_events.size();
    grid.set_column_count(column_count);
    grid.set_row_count(n + 1);
    for (int row = 1; row <= n; ++row) {
        grid.set_text(row, event_column, state.task_events.at(row));
        grid.set_text(row, repeat_column, state.task_repeats.at(row));
        grid.set_text(row, date_column, state.task_dates.at(row));
        grid.set_text(row, time_column, state.task_times.at(row));
        grid.set_text(row, item_column, state.task_items.at(row));
    }
    // Rows 0 to n take the style, so the header row is centred too.
    grid.set_style(0, 0, n, column_count - 1, cell_style);
    for (int column = 0; column < column_count; ++column) grid.set_text(0, column, headers[column]);
    grid.set_column_width(repeat_column, 70);
    grid.set_column_width(date_column, 80);
    grid.set_column_width(event_column, 100);
    grid.set_column_width(item_column, 100);
    grid.set_column_kind(date_column, GridControl::ColumnKind::date);
    set_drop_down(grid, event_column, event_words);
    set_drop_down(
        grid, repeat_column,
        QStringList{QStringLiteral("仅运行一次"), QStringLiteral("每天")} + weekday_words);
    // 项目 starts empty; the window refills it for the cursor row when the cursor moves or a cell is
    // about to be edited.
    set_drop_down(grid, item_column, {});
}

// The action must match exactly; 关机, for one, yields an empty list.
QStringList item_choices(const QString& event, const ProgramState& state) {
    if (event == QStringLiteral("切换星期")) return weekday_words;
    if (event == QStringLiteral("切换电台")) return state.station_names.items();
    if (event == QStringLiteral("切换音乐列表")) return state.music_list_names.items();
    return {};
}

QList<QStringList> records(const GridControl& grid) {
    QList<QStringList> out;
    out.reserve(grid.row_count());
    // Row 0 is the header and is skipped; a grid with only the header gives an empty list.
    for (int row = 1; row < grid.row_count(); ++row) {
        QStringList fields;
        for (int column = 0; column < column_count; ++column) fields << grid.text(row, column);
        out << fields;
    }
    return out;
}

}  // namespace task_grid
