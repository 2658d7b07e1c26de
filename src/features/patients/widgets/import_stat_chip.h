#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace oravela {

// One figure of the import result: the count in large type over its label, both in the given colour.
class ImportStatChip : public QWidget
{
    Q_OBJECT

public:
    ImportStatChip(const QString& label, qint64 count, const QColor& color, QWidget* parent = nullptr);

    QString label() const;
    qint64 count() const { return m_count; }

private:
    QLabel* m_label;
    qint64 m_count;
};

} // namespace oravela
