#include "core/widgets/foundation/elided_label.h"

#include <QPainter>
#include <QTextLayout>

namespace oravela {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_textWidth = -1;
    m_linesWidth = -1;
    updateGeometry();
    updateTooltip();
    update();
}

void ElidedLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setMaxLines(int lines)
{
    m_maxLines = std::max(1, lines);
    m_linesWidth = -1;
    updateGeometry();
    update();
}

QStringList ElidedLabel::shownLines() const
{
    // Asked by the layouts, the tooltip and each paint for the same width: laid out once per width.
    if (m_linesWidth != width()) {
        m_lines = layOutLines(width());
        m_linesWidth = width();
    }
    return m_lines;
}

QStringList ElidedLabel::layOutLines(int width) const
{
    if (m_maxLines == 1)
        return { fontMetrics().elidedText(m_text, Qt::ElideRight, width) };
    // A text as wide as its hint stays on one line: the text layout's own measure can run a pixel wider.
    if (!m_text.contains(u'\n') && textWidth() < width)
        return { m_text };
    // A text layout breaks at line separators only; the text's own line breaks count as lines too.
    const QString text = QString(m_text).replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, font());
    // A word wider than the label breaks inside itself rather than running past the edge unseen.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == m_maxLines - 1) {
            QString rest = text.mid(line.textStart());
            if (const qsizetype end = rest.indexOf(QChar::LineSeparator); end >= 0)
                rest = rest.left(end).trimmed() + u'…';
            lines.append(fontMetrics().elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int ElidedLabel::textWidth() const
{
    // Layouts ask a header's labels for their size many times while it is built; shaping the text is most
    // of each answer.
    if (m_textWidth < 0)
        m_textWidth = fontMetrics().horizontalAdvance(m_text);
    return m_textWidth;
}

QSize ElidedLabel::sizeHint() const { return { textWidth() + 1, fontMetrics().height() * m_maxLines }; }

QSize ElidedLabel::minimumSizeHint() const
{
    return { std::min(textWidth(), fontMetrics().horizontalAdvance(u'…') * 3),
        fontMetrics().height() * (m_maxLines == 1 ? 1 : std::min<int>(m_maxLines, int(shownLines().size()))) };
}

void ElidedLabel::setHeightFollowsText(bool follows)
{
    m_heightFollowsText = follows;
    setSizePolicy(QSizePolicy::Preferred, follows ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
}

bool ElidedLabel::hasHeightForWidth() const { return m_heightFollowsText && m_maxLines > 1; }

int ElidedLabel::heightForWidth(int width) const
{
    if (!hasHeightForWidth())
        return QWidget::heightForWidth(width);
    return fontMetrics().height() * std::max<int>(1, int(layOutLines(width).size()));
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    if (m_maxLines == 1) {
        painter.drawText(rect(), int(m_alignment), shownLines().first());
        return;
    }
    const QStringList lines = shownLines();
    const int lineHeight = fontMetrics().height();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, i * lineHeight, width(), lineHeight),
            int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, lines.at(i));
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_textWidth = -1;
        m_linesWidth = -1;
        updateTooltip();
    }
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateTooltip();
}

void ElidedLabel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_tooltipStale)
        updateTooltip();
}

void ElidedLabel::updateTooltip()
{
    m_tooltipStale = !isVisible();
    if (m_tooltipStale)
        return;
    // A line narrower than the label is not cut, and needs no eliding to tell.
    if (m_maxLines == 1 && textWidth() < width() && !m_text.contains(u'\n') && !m_text.contains(u'\t')) {
        setToolTip(QString());
        return;
    }
    const QStringList lines = shownLines();
    const bool cut = !lines.isEmpty() && lines.last().endsWith(u'…') && !m_text.endsWith(u'…');
    setToolTip(cut ? m_text : QString());
}

} // namespace oravela

#include "moc_elided_label.cpp"
