#pragma once

#include <QLabel>

namespace oravela {

// The drag handle at the left of an option row. It also takes the keyboard focus: Up and Down (or
// Alt+Up and Alt+Down) ask to move the row one place, as a drop one row away would.
class OptionRowHandle final : public QLabel
{
    Q_OBJECT

public:
    OptionRowHandle(const QString& entry, qsizetype index, QWidget* parent);

    qsizetype index() const { return m_index; }

signals:
    void moveAsked(qsizetype from, qsizetype to);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qsizetype m_index = 0;
};

} // namespace oravela
