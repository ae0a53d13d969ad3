/*
 * Supplies the grid's in-cell editor for each column kind: createEditor announces the edit, then
 * builds a combo box for drop-down columns, a TypedDateEdit for date columns and the stock editor
 * for the rest. setEditorData and setModelData move the cell text into and out of that editor,
 * with dates going through date_time_text. updateEditorGeometry widens date editors. Choosing a
 * drop-down entry commits the text, closes the editor and then raises the grid's drop_down_chosen.
 */
#include "core/grid_delegate.h"

#include "core/grid_control.h"
#include "platform/date_time_text.h"

#include "core/typed_date_edit.h"

#include <QComboBox>

// The grid is the QObject parent, so the delegate is freed with it.
GridDelegate::GridDelegate(GridControl& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // Raised before the editor takes its list, so a handler can still change it.
    Q_EMIT grid_.cell_about_to_be_edited(index.row(), index.column());

    switch (grid_.column_kind(index.column())) {
    case GridColumnKind::drop_down: {
        auto* box = new QComboBox(parent);
        // Editable so that any text can be typed, while NoInsert keeps typed text out of the
        // column's list.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(grid_.column_items(index.column()));
        // A persistent index follows the cell if rows shift while the editor is open, and stops
        // being valid if the cell's row is removed, in which case no signal is raised.
        const QPersistentModelIndex cell(index);
        connect(box, &QComboBox::activated, this, [this, box, cell](int) {
            // Read before the editor is closed.
            const QString chosen = box->currentText();
            Q_EMIT const_cast<GridDelegate*>(this)->commitData(box);
            Q_EMIT const_cast<GridDelegate*>(this)->closeEditor(box);
            if (cell.isValid()) Q_EMIT grid_.drop_down_chosen(cell.row(), cell.column(), chosen);
        });
        return box;
    }
    case GridColumnKind::date: {
        return new TypedDateEdit(parent);
    }
    case GridColumnKind::text:
    case GridColumnKind::check_box:
        break;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A text missing from the list gives index -1; setEditText still shows the cell's own
        // text.
        box->setCurrentIndex(box->findText(text));
        box->setEditText(text);
    } else if (auto* date_editor = qobject_cast<QDateEdit*>(editor)) {
        const QDate date = date_time_text::parse_date_time(text).date();
        // An empty or unreadable cell parses to an invalid date, so the editor opens on today.
        date_editor->setDate(date.isValid() ? date : QDate::currentDate());
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText());
    } else if (auto* date_editor = qobject_cast<QDateEdit*>(editor)) {
        model->setData(index, date_time_text::format_date(date_editor->date()));
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    if (!qobject_cast<QDateEdit*>(editor)) return;
    // A date column is narrower than a date with the calendar button: the editor
    // reaches over the next cells rather than hide part of the date, inside the view.
    QRect shown = editor->geometry();
    shown.setWidth(qMax(shown.width(), editor->sizeHint().width()));
    const int view_right = grid_.viewport()->width();
    // For example, with a view 400 wide, a 150-wide editor at x 300 ends at 449 and moves left to
    // end at 399; an editor wider than the view is pinned at x 0.
    if (shown.right() >= view_right) shown.moveRight(qMax(view_right - 1, shown.width() - 1));
    editor->setGeometry(shown);
}
