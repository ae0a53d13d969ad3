/*
 * Makes a dialog untitled, fixed at its form's size, application-modal and deleted once closed.
 */
#include "program/small_window.h"

#include <QDialog>

void prepare_small_window(QDialog& window) {
    window.setWindowTitle(QString());
    window.setFixedSize(window.size());
    window.setWindowModality(Qt::ApplicationModal);
    window.setAttribute(Qt::WA_DeleteOnClose);
}
