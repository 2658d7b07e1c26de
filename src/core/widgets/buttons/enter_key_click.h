#pragma once

#include <QObject>

class QAbstractButton;

namespace oravela {

// Lets Enter (and the keypad's Enter) press a button as Space does: Qt's own buttons answer Space only,
// outside a dialog's default button. Child of the button it serves.
class EnterKeyClick : public QObject
{
    Q_OBJECT

public:
    explicit EnterKeyClick(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
};

} // namespace oravela
