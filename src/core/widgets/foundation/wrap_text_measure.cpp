#include "core/widgets/foundation/wrap_text_measure.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// The metrics turn these into spaces or read them as length variants before laying out: such a text is left to
// them.
bool laidOutAsGiven(const QString& text)
{
    return !text.isEmpty() && !text.contains(u'\r') && !text.contains(u'\t') && !text.contains(QChar(0x9c));
}

} // namespace

WrapTextMeasure::WrapTextMeasure(QString text, QFont font)
    : m_text(std::move(text))
    , m_font(std::move(font))
    , m_metrics(m_font)
{
}

WrapTextMeasure::~WrapTextMeasure() = default;
WrapTextMeasure::WrapTextMeasure(WrapTextMeasure&&) noexcept = default;
WrapTextMeasure& WrapTextMeasure::operator=(WrapTextMeasure&&) noexcept = default;

QSize WrapTextMeasure::measured(int width) const
{
    const QSize size = laidOut(width);
    m_known.at(m_next) = Known { width, size };
    m_next = (m_next + 1) % m_known.size();
    return size;
}

QSize WrapTextMeasure::laidOut(int width) const
{
    if (!m_shaped) {
        m_shaped = true;
        if (laidOutAsGiven(m_text)) {
            QString text = m_text;
            text.replace(u'\n', QChar::LineSeparator);
            m_layout = std::make_unique<QTextLayout>(text, m_font);
            QTextOption option;
            option.setTextDirection(Qt::LeftToRight);
            m_layout->setTextOption(option);
            m_layout->setCacheEnabled(true);
            // Left open: the lines are laid out again for each width over the same shaped text.
            m_layout->beginLayout();
            m_leading = QFontMetricsF(m_font).leading();
        }
    }
    if (!m_layout)
        return m_metrics.boundingRect(0, 0, width, 2000, Qt::AlignLeft | Qt::TextWordWrap, m_text).size();
    // As the metrics lay it out: each line on a whole pixel, the leading between lines, as wide as the widest.
    m_layout->clearLayout();
    const qreal lineWidth = std::max(width, 0);
    qreal height = -m_leading;
    qreal widest = 0;
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(lineWidth);
        height = std::ceil(height + m_leading);
        height += line.ascent() + line.descent();
        widest = std::max(widest, line.naturalTextWidth());
    }
    return QRectF(0, 0, widest, height).toAlignedRect().size();
}

const QSize& WrapTextMeasure::oneLine() const
{
    if (!m_oneLine)
        m_oneLine = measured(QWIDGETSIZE_MAX);
    return *m_oneLine;
}

std::optional<QSize> WrapTextMeasure::known(int width) const
{
    // A negative width lays out as none.
    const int room = std::max(width, 0);
    if (room >= oneLine().width())
        return oneLine();
    for (const Known& known : m_known) {
        if (known.width >= 0 && std::max(known.width, 0) == room)
            return known.size;
    }
    return std::nullopt;
}

QSize WrapTextMeasure::size(int width) const
{
    if (const std::optional<QSize> size = known(width))
        return *size;
    return measured(width);
}

int WrapTextMeasure::height(int width) const
{
    if (const std::optional<QSize> size = known(width))
        return size->height();
    const Known* narrower = nullptr;
    const Known* wider = nullptr;
    for (const Known& known : m_known) {
        if (known.width < 0)
            continue;
        if (known.width < width && (!narrower || known.width > narrower->width))
            narrower = &known;
        if (known.width > width && (!wider || known.width < wider->width))
            wider = &known;
    }
    if (narrower && wider && narrower->size.height() == wider->size.height())
        return narrower->size.height();
    return measured(width).height();
}

QSize WrapTextMeasure::preferred(int maximumWidth) const
{
    if (m_preferred && m_preferred->first == maximumWidth)
        return m_preferred->second;
    const int width = std::min(m_metrics.averageCharWidth() * 80, maximumWidth);
    QSize size = this->size(width);
    if (size.height() < 4 * m_metrics.lineSpacing() && size.width() > width / 2)
        size = this->size(width / 2);
    if (size.height() < 2 * m_metrics.lineSpacing() && size.width() > width / 4)
        size = this->size(width / 4);
    m_preferred = std::pair { maximumWidth, size };
    return size;
}

QSize WrapTextMeasure::minimum(int maximumWidth) const
{
    return { size(0).width(), std::min(oneLine().height(), preferred(maximumWidth).height()) };
}

} // namespace oravela
