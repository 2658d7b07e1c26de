#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace oravela {

// A muted word at the end of a line edit, inside its frame ("horas", "dias"); typed text stops short of it.
// Owned by the field.
class FieldSuffix : public QObject
{
    Q_OBJECT

public:
    FieldSuffix(QLineEdit* field, const QString& suffix);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLineEdit* m_field;
    QLabel* m_label;
};

} // namespace oravela
