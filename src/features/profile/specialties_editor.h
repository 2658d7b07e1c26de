#pragma once

#include "core/json/json_read.h"

#include <QWidget>

class QLineEdit;
class QVBoxLayout;

namespace oravela {

class AppFieldFrame;
class AppIconButton;

// A professional's specialties, each with its registration (RQE). It starts from the list it is given and
// keeps its lines itself; after every edit it reports the cleaned list (trimmed, lines without a specialty
// left out). Saving is the owner's.
class SpecialtiesEditor : public QWidget
{
    Q_OBJECT

public:
    SpecialtiesEditor(const JsonList& initial, bool showHeading, QWidget* parent = nullptr);

    JsonList specialties() const;
    int lineCount() const { return int(m_lines.size()); }
    QLineEdit* specialtyField(int line) const;
    QLineEdit* registrationField(int line) const;

Q_SIGNALS:
    void changed(const JsonList& specialties);

private:
    struct Line
    {
        QWidget* row;
        QLineEdit* specialty;
        AppFieldFrame* specialtyFrame;
        QLineEdit* registration;
        AppIconButton* remove;
    };

    void addLine(const QString& specialty, const QString& registration);
    void add();
    void remove(QWidget* row);
    void edited();
    void refresh();

    QVBoxLayout* m_rows;
    QList<Line> m_lines;
};

} // namespace oravela
