#include "platform/message_boxes.h"

#include <QMessageBox>

void MessageBoxes::show_warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QString(), text);
}

bool MessageBoxes::show_ok_cancel(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    return box.exec() == QMessageBox::Ok;
}
