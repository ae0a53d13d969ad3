#include "platform/message_boxes.h"

#include <QMessageBox>

void MessageBoxes::show_warning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QString(), text);
}
