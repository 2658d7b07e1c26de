#pragma once

#include <QWidget>

namespace oravela {

// The viewport of a PageScrollArea: a plain widget like the one Qt makes, declaring the style-sheet property so
// that the style sheet's read on this ancestor of the page stops here (see PageScrollArea).
class PageScrollViewport final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    using QWidget::QWidget;
};

} // namespace oravela
