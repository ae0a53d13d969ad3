/*
 * Constructs the table widget, passing only the parent to QTableWidget.
 */
#include "app/grid_control.h"

GridControl::GridControl(QWidget* parent) : QTableWidget(parent) {}
