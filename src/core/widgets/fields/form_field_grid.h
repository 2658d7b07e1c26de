#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The fields of a form dialog, one under another, 12 px apart. With two columns (wide windows) plain
// fields pair up two per row; a full-width field, or a group of fields meant for one line, takes a row of
// its own (a group lays its fields side by side on wide windows and stacks them otherwise).
class FormFieldGrid : public QWidget
{
    Q_OBJECT

public:
    explicit FormFieldGrid(QWidget* parent = nullptr);

    void addField(QWidget* field);
    void addFullWidthField(QWidget* field);
    void addFieldRow(QList<QWidget*> fields);

    void setTwoColumns(bool twoColumns);
    bool twoColumns() const { return m_twoColumns; }

    // The rows as laid out: each row the fields it holds (for tests and debugging).
    QList<QList<QWidget*>> rows() const;

private:
    enum class Kind { plain, fullWidth, group };
    struct Entry
    {
        Kind kind;
        QList<QWidget*> widgets;
    };

    void relayout();

    QList<Entry> m_entries;
    bool m_twoColumns = false;
    QList<QList<QWidget*>> m_rows;
};

} // namespace oravela
