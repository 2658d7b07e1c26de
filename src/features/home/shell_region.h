#pragma once

#include <QWidget>

namespace oravela {

// A plain region of the shell (its body, the page's column) that every page is styled under: Qt's style sheet
// reads the "styleSheet" property by name on every ancestor of each widget it styles, and declared here the
// lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
class ShellRegion final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    using QWidget::QWidget;
};

} // namespace oravela
