#pragma once

#include <QObject>

namespace oravela {

// The application's scrolling rule: the wheel over a multi-line text field scrolls only the field, even at
// its ends or when its text fits, so it never scrolls the page or dialog behind it; the wheel over a
// select, spin box or date/time field changes its value only while it has focus (the wheel itself never
// gives it focus), else it scrolls what is behind. Install it once on the application object, before the
// first widget is shown.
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
