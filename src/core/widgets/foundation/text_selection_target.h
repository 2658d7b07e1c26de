#pragma once

#include <QPoint>
#include <QString>

namespace oravela {

// A widget that draws its own text (no labels) and lets a selection area select in it. Points are in the
// widget's own coordinates. While a drag goes on, the widget extends the selection from its own mouse moves
// and takes the release.
class TextSelectionTarget
{
public:
    virtual ~TextSelectionTarget() = default;

    // Starts a drag selection at `at`; false when there is no text to select.
    virtual bool startSelectionAt(QPoint at) = 0;
    virtual void selectWordAt(QPoint at) = 0;
    virtual void selectAllText() = 0;
    virtual QString selectedText() const = 0;
    virtual void clearSelection() = 0;
};

} // namespace oravela
