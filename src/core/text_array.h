#pragma once

#include <QList>
#include <QString>

// A text array indexed from 1 whose reads are checked: an index outside the
// array reads as "" and a write outside it is ignored.
class TextArray {
public:
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.isEmpty(); }
    // Grows with "" or shrinks to n elements.
    void resize(int n) { items_.resize(n < 0 ? 0 : n); }
    void clear() { items_.clear(); }
    void assign(QList<QString> items) { items_ = std::move(items); }
    void append(const QString& value) { items_.append(value); }
    void insert(int index, const QString& value) {
        if (index >= 1 && index <= size() + 1) items_.insert(index - 1, value);
    }
    void remove(int index) {
        if (contains(index)) items_.removeAt(index - 1);
    }
    // The first element equal to `value`, if there is one.
    void remove_first(const QString& value) {
        const qsizetype i = items_.indexOf(value);
        if (i >= 0) items_.removeAt(i);
    }

    bool contains(int index) const { return index >= 1 && index <= size(); }
    QString at(int index) const { return contains(index) ? items_[index - 1] : QString(); }
    void set(int index, const QString& value) {
        if (contains(index)) items_[index - 1] = value;
    }
    const QList<QString>& items() const { return items_; }

private:
    QList<QString> items_;
};

// Two dimensions, both from 1: [outer][inner], for example [weekday][row].
class TextArray2D {
public:
    void resize(int outer, int inner) {
        rows_.resize(outer < 0 ? 0 : outer);
        for (TextArray& row : rows_) row.resize(inner);
    }
    void clear() { rows_.clear(); }
    int outer_size() const { return static_cast<int>(rows_.size()); }
    int inner_size() const { return rows_.isEmpty() ? 0 : rows_.front().size(); }

    QString at(int outer, int inner) const {
        return outer >= 1 && outer <= outer_size() ? rows_[outer - 1].at(inner) : QString();
    }
    void set(int outer, int inner, const QString& value) {
        if (outer >= 1 && outer <= outer_size()) rows_[outer - 1].set(inner, value);
    }

private:
    QList<TextArray> rows_;
};
