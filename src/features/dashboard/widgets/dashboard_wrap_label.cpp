/*
 * Answers size hints and heights from a remembered measure while the label is plain enough, and
 * from the base class otherwise. The three overrides ask measure() first and take null as the sign
 * to fall back.
 */
#include "features/dashboard/widgets/dashboard_wrap_label.h"

namespace oravela {

DashboardWrapLabel::DashboardWrapLabel(const QString& text, QWidget* parent)
    : MeasuredWrapLabel(text, parent)
{
}

const DashboardWrapMeasure* DashboardWrapLabel::measure() const
{
    // Polishing may bring a style sheet's font or margins: before anything is measured.
    ensurePolished();
    constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    // A negative indent is the automatic one, which adds space only beside a frame: -1 passes with
    // a frame width of 0 and fails with 1.
    const bool bare = wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty() && margin() == 0
        && (indent() == 0 || (indent() < 0 && frameWidth() == 0)) && contentsMargins().isNull()
        && minimumSize().isNull() && !(textInteractionFlags() & selectable);
    if (!bare)
        return nullptr;
    // Another text or font replaces the measure, so the returned pointer is for immediate use, not
    // for keeping.
    if (!m_measure || !m_measure->isFor(text(), font()))
        m_measure.emplace(text(), font());
    return &*m_measure;
}

QSize DashboardWrapLabel::sizeHint() const
{
    const DashboardWrapMeasure* texts = measure();
    return texts ? texts->preferred(maximumWidth()) : MeasuredWrapLabel::sizeHint();
}

QSize DashboardWrapLabel::minimumSizeHint() const
{
    const DashboardWrapMeasure* texts = measure();
    return texts ? texts->minimum(maximumWidth()) : MeasuredWrapLabel::minimumSizeHint();
}

int DashboardWrapLabel::heightForWidth(int width) const
{
    const DashboardWrapMeasure* texts = measure();
    return texts ? texts->height(width) : MeasuredWrapLabel::heightForWidth(width);
}

} // namespace oravela

#include "moc_dashboard_wrap_label.cpp"
