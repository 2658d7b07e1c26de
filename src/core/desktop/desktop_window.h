#pragma once

#include <QWidget>

namespace oravela {

// The program's top-level window: a plain widget declaring the style-sheet property, so that the style sheet's
// read of it on this ancestor of every widget stops here instead of going through QWidget's own properties.
class DesktopWindow final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    using QWidget::QWidget;
};

} // namespace oravela
