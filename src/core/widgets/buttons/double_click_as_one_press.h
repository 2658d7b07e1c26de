#pragma once

#include <QObject>

class QAbstractButton;

namespace oravela {

// Takes a double click on a button as the one press its first click already made. Qt counts the second
// press as another click, and a button whose press removes its row lets that press fall on the row that
// moved up under the pointer. Child of the button it serves.
class DoubleClickAsOnePress : public QObject
{
    Q_OBJECT

public:
    explicit DoubleClickAsOnePress(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_button;
};

} // namespace oravela
