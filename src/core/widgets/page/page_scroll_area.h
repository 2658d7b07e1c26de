#pragma once

#include <QScrollArea>

namespace oravela {

// The vertical scroll area of a scrollable page body. Qt's style sheet reads the "styleSheet" property by name on
// every ancestor of each widget it styles: declared here and on the viewport (a PageScrollViewport), both reads
// stop at once instead of going through the scroll area's, the frame's and QWidget's own properties, for every
// widget of the page.
class PageScrollArea final : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit PageScrollArea(QWidget* parent = nullptr);
};

} // namespace oravela
