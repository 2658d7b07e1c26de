#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;

namespace oravela {

// A muted mark at the start of a line edit, inside its frame ("#", "R$ "); typed text starts after it.
// Owned by the field.
class FieldPrefix : public QObject
{
    Q_OBJECT

public:
    FieldPrefix(QLineEdit* field, const QString& prefix);

    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLineEdit* m_field;
    QLabel* m_label;
};

} // namespace oravela
