#include "core/widgets/foundation/measured_wrap_label.h"

#include <QEvent>

namespace oravela {

MeasuredWrapLabel::MeasuredWrapLabel(const QString& text, QWidget* parent, const char* role)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    if (role)
        setProperty("textRole", QString::fromLatin1(role));
}

const WrapTextMeasure* MeasuredWrapLabel::bareMeasure() const
{
    // Polishing may bring a style sheet's font or margins: before anything is measured.
    ensurePolished();
    constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    const bool bare = wordWrap() && textFormat() == Qt::PlainText && !text().isEmpty() && margin() == 0
        && (indent() == 0 || (indent() < 0 && frameWidth() == 0)) && contentsMargins().isNull()
        && minimumSize().isNull() && !(textInteractionFlags() & selectable) && !buddy();
    if (!bare)
        return nullptr;
    if (!m_bare || !m_bare->isFor(text(), font()))
        m_bare.emplace(text(), font());
    return &*m_bare;
}

QSize MeasuredWrapLabel::sizeHint() const
{
    const WrapTextMeasure* measure = bareMeasure();
    return measure ? measure->preferred(maximumWidth()) : QLabel::sizeHint();
}

QSize MeasuredWrapLabel::minimumSizeHint() const
{
    const WrapTextMeasure* measure = bareMeasure();
    return measure ? measure->minimum(maximumWidth()) : QLabel::minimumSizeHint();
}

int MeasuredWrapLabel::heightForWidth(int width) const
{
    const WrapTextMeasure* measure = bareMeasure();
    return measure ? measure->height(width) : measuredHeight(width);
}

int MeasuredWrapLabel::measuredHeight(int width) const
{
    if (const std::optional<int> oneLine = oneLineHeight(width))
        return *oneLine;
    if (Shape now = shape(); !(now == m_measured)) {
        forget();
        m_measured = std::move(now);
    }
    if (const std::optional<int> known = knownHeight(width))
        return *known;
    Measure& measure = m_measures.at(m_next);
    m_next = (m_next + 1) % m_measures.size();
    measure = Measure { width, QLabel::heightForWidth(width) };
    return measure.height;
}

std::optional<int> MeasuredWrapLabel::oneLineHeight(int width) const
{
    // Only where the label's hints and its height for a width lay the text out alike: plain text drawn by the
    // label itself (a selectable one lays out as a document, and does not renew its hints when made selectable).
    // An empty label has no height for a width. A minimum height is left to the label: its hints do not follow
    // a new one.
    constexpr Qt::TextInteractionFlags selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    if (!wordWrap() || text().isEmpty() || textFormat() != Qt::PlainText || (textInteractionFlags() & selectable)
        || minimumHeight() > 0)
        return std::nullopt;
    const QSize hint = QLabel::sizeHint();
    if (width < hint.width() || hint.height() != QLabel::minimumSizeHint().height())
        return std::nullopt;
    return hint.height();
}

std::optional<int> MeasuredWrapLabel::knownHeight(int width) const
{
    // The least height a text can have is its unwrapped one, the minimum size's (kept by the label).
    const int least = QLabel::minimumSizeHint().height();
    const Measure* narrower = nullptr;
    const Measure* wider = nullptr;
    for (const Measure& measure : m_measures) {
        if (measure.width < 0)
            continue;
        if (measure.width == width)
            return measure.height;
        if (measure.width < width && (!narrower || measure.width > narrower->width))
            narrower = &measure;
        if (measure.width > width && (!wider || measure.width < wider->width))
            wider = &measure;
    }
    if (!narrower)
        return std::nullopt;
    if (wider && wider->height == narrower->height)
        return narrower->height;
    if (wordWrap() && narrower->height == least)
        return narrower->height;
    return std::nullopt;
}

void MeasuredWrapLabel::changeEvent(QEvent* event)
{
    // Contents margins and style change the room the text has.
    forget();
    QLabel::changeEvent(event);
}

MeasuredWrapLabel::Shape MeasuredWrapLabel::shape() const
{
    return Shape { text(), font(), margin(), indent(), wordWrap(), minimumSize() };
}

void MeasuredWrapLabel::forget() const
{
    m_measures.fill(Measure {});
    m_next = 0;
}

} // namespace oravela

#include "moc_measured_wrap_label.cpp"
