/*
 * Draws a check box whose label breaks across lines, and reports heights to match. The layout asks
 * for a height at a given width, that height comes from measuring the wrapped label, and painting
 * then uses the same indent and wrap flags, so the measured and drawn text must be kept in step.
 */
#include "core/widgets/fields/wrapping_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>
#include <climits>

namespace oravela {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Without this flag in the policy a layout would not ask for the height at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::labelIndent() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this)
        + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect WrappingCheckBox::labelRect(int width) const
{
    // At least one pixel of room remains when the width is smaller than the indent.
    const int room = std::max(1, width - labelIndent());
    return fontMetrics().boundingRect(QRect(0, 0, room, INT_MAX), Qt::TextWordWrap | Qt::AlignLeft, text());
}

bool WrappingCheckBox::hasHeightForWidth() const { return true; }

int WrappingCheckBox::heightForWidth(int width) const
{
    // One line is as high as the plain tick; more lines add their own height.
    const int oneLine = QCheckBox::sizeHint().height();
    // With a plain height of 20 and a font height of 16, three lines measure 48 and give 48 + 20 -
    // 16 = 52.
    return std::max(oneLine, labelRect(width).height() + oneLine - fontMetrics().height());
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    return { labelIndent() + fontMetrics().averageCharWidth() * 8, QCheckBox::minimumSizeHint().height() };
}

void WrappingCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    // The style would draw the label on one line, so it draws just the indicator and the saved
    // text is painted below.
    option.text.clear();
    // The indicator level with the first line.
    option.rect.setHeight(QCheckBox::sizeHint().height());
    painter.drawControl(QStyle::CE_CheckBox, option);
    const int top = (QCheckBox::sizeHint().height() - fontMetrics().height()) / 2;
    const QRect area(labelIndent(), top, width() - labelIndent(), height() - top);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label);
}

bool WrappingCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

} // namespace oravela

#include "moc_wrapping_check_box.cpp"
