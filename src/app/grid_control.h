#pragma once

#include <QTableWidget>

// The advanced grid control of the windows: row 0 is the header row.
class GridControl : public QTableWidget {
    Q_OBJECT
public:
    explicit GridControl(QWidget* parent = nullptr);
};
