/*
 * Each default box is modal, opened with exec or QMessageBox::warning, and returns only once the
 * user has closed it.
 */
#include "platform/message_boxes.h"

#include <QMessageBox>

void MessageBoxes::show_warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QString(), text);
}

void MessageBoxes::show_message(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool MessageBoxes::show_ok_cancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    // Any answer but OK, closing the box included, counts as false.
    return box.exec() == QMessageBox::Ok;
}
