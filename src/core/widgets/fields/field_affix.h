#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

namespace oravela {

// A muted mark inside a line edit's frame, at its start ("#", "R$ ") or its end ("horas", "%"), or a small
// control there; typed text keeps clear of it. Owned by the field.
class FieldAffix : public QObject
{
    Q_OBJECT

public:
    enum class Side { start, end };

    FieldAffix(QLineEdit* field, const QString& text, Side side);
    // A control in the field's frame instead of a mark (ownership goes to the field).
    FieldAffix(QLineEdit* field, QWidget* control, Side side);

    QString text() const;
    Side side() const { return m_side; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QLineEdit* m_field;
    QLabel* m_label = nullptr;
    QWidget* m_mark;
    Side m_side;
};

} // namespace oravela
