#pragma once

#include "core/widgets/foundation/wrap_text_measure.h"

#include <QFont>
#include <QLabel>

#include <array>
#include <optional>

namespace oravela {

// A wrapped plain-text label that remembers its measures: the page's nested layouts ask each label for its hints
// and its height at the same widths dozens of times while it opens, and Qt lays the text out anew for every ask.
// A bare label (no margin, indent, frame, contents margins or minimum size, not selectable, no buddy) keeps its
// hints and heights with its text and font (WrapTextMeasure), through style changes that leave both as they were.
// Otherwise it keeps the heights it measured for the last few widths: a wrapped text only gains lines as it
// narrows, so a width between two measured at the same height, or wider than one measured at the height of the
// unwrapped text, needs no measure either; nor does a width from the preferred one up when that is one line (a
// wider box cannot wrap it), answered from the hints the label keeps. A new text, font, margin, indent, wrapping,
// minimum size or style measures again.
class MeasuredWrapLabel : public QLabel
{
    Q_OBJECT

public:
    MeasuredWrapLabel(const QString& text, QWidget* parent, const char* role = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Measure
    {
        int width = -1;
        int height = 0;
    };

    // What the heights depend on besides the width and the style.
    struct Shape
    {
        QString text;
        QFont font;
        int margin = 0;
        int indent = -1;
        bool wrapped = true;
        QSize minimum;

        bool operator==(const Shape&) const = default;
    };

    // The remembered measures of a bare label, or null.
    const WrapTextMeasure* bareMeasure() const;
    int measuredHeight(int width) const;
    Shape shape() const;
    void forget() const;
    std::optional<int> knownHeight(int width) const;
    std::optional<int> oneLineHeight(int width) const;

    mutable std::array<Measure, 6> m_measures;
    mutable std::size_t m_next = 0;
    mutable Shape m_measured;
    mutable std::optional<WrapTextMeasure> m_bare;
};

} // namespace oravela
