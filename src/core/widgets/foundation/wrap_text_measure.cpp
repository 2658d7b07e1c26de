#include "core/widgets/foundation/wrap_text_measure.h"

#include <QWidget>

#include <algorithm>

namespace oravela {

WrapTextMeasure::WrapTextMeasure(QString text, QFont font)
    : m_text(std::move(text))
    , m_font(std::move(font))
    , m_metrics(m_font)
{
}

QSize WrapTextMeasure::measured(int width) const
{
    const QSize size = m_metrics.boundingRect(0, 0, width, 2000, Qt::AlignLeft | Qt::TextWordWrap, m_text).size();
    m_known.at(m_next) = Known { width, size };
    m_next = (m_next + 1) % m_known.size();
    return size;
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
