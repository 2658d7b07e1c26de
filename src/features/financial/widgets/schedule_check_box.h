#pragma once

#include <QAbstractButton>

namespace oravela {

// A tick box whose state its owner sets (ticked, unticked or partly): a click only asks, through clicked(),
// and the owner answers with the new state. The header box of the batch selection.
class ScheduleCheckBox : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ScheduleCheckBox(const QString& accessibleName, QWidget* parent = nullptr);

    void setState(Qt::CheckState state);
    Qt::CheckState state() const { return m_state; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::CheckState m_state = Qt::Unchecked;
};

} // namespace oravela
