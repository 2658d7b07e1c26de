#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppIconButton;

// A professional's fields of practice, each with its registration (RQE). It starts from the list it is given and
// keeps its lines itself; after every edit it reports the cleaned list (trimmed, lines without a field
// left out). Saving is the owner's.
class SpecialtiesEditor : public QWidget
{
    Q_OBJECT

public:
    SpecialtiesEditor(const JsonList& initial, bool showHeading, QWidget* parent = nullptr);

    JsonList areas() const;
    int lineCount() const { return int(m_lines.size()); }
    QLineEdit* areaField(int line) const;
    QLineEdit* registrationField(int line) const;

Q_SIGNALS:
    void changed(const JsonList& areas);

private:
    struct Line
    {
        QWidget* row;
        QLineEdit* area;
        AppFieldFrame* areaFrame;
        QLineEdit* registration;
        AppIconButton* remove;
    };

    void addLine(const QString& area, const QString& registration);
    void add();
    void remove(QWidget* row);
    void edited();
    void refresh();

    void chainTabOrder();

    QVBoxLayout* m_rows;
    QWidget* m_add;
    QList<Line> m_lines;
};

} // namespace oravela
