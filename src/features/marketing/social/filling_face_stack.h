#pragma once

#include <QStackedWidget>

namespace oravela {

// Faces that fill the height they are given, one shown at a time. A stack asks every face, hidden ones too,
// for its height at each layout pass, and their wrapped texts are measured again each time.
class FillingFaceStack : public QStackedWidget
{
public:
    using QStackedWidget::QStackedWidget;

    bool hasHeightForWidth() const override { return false; }
};

} // namespace oravela
