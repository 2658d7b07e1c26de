#pragma once

#include <QObject>

namespace oravela {

// The application's scrolling rule: the wheel over a multi-line text field scrolls only the field, even at
// its ends or when its text fits, so it never scrolls the page or dialog behind it. Install it once on
// the application object.
class AppScrollBehavior : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace oravela
