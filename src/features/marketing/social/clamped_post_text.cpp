#include "features/marketing/social/clamped_post_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Lines placed as a wrapped label places them: on whole pixels, the font's leading between them. Answers
// the height of the first `lines` lines.
qreal placeLines(QTextLayout& layout, qreal width, int lines, qsizetype* lastStart, bool* longer)
{
    const qreal leading = QFontMetricsF(layout.font()).leading();
    qreal height = -leading;
    layout.beginLayout();
    for (int line = 0; line <= lines; ++line) {
        QTextLine next = layout.createLine();
        if (!next.isValid())
            break;
        if (line == lines) {
            if (longer)
                *longer = true;
            break;
        }
        next.setLineWidth(width);
        height = std::ceil(height + leading);
        next.setPosition(QPointF(0, height));
        height += next.ascent() + next.descent();
        if (lastStart)
            *lastStart = next.textStart();
    }
    layout.endLayout();
    return std::max<qreal>(0, height);
}

} // namespace

ClampedPostText::ClampedPostText(QString text, QWidget* parent)
    : QLabel(parent)
    , m_full(std::move(text))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setObjectName(QStringLiteral("socialPostContent"));
    setToolTip(QString());
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(m_full);
}

int ClampedPostText::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int extra = 2 * margin();
    const int textWidth = std::max(width, minimumWidth()) - extra - margins.left() - margins.right();
    const int height = fitAt(textWidth).height + extra + margins.top() + margins.bottom();
    return std::max(height, minimumHeight());
}

QSize ClampedPostText::sizeHint() const
{
    // The card takes the text's height from its width: the hint breaks the text at no width of its own and
    // says the tallest height it was broken to, or one line.
    const int width = std::min(fontMetrics().averageCharWidth() * 80, maximumWidth());
    const QMargins margins = contentsMargins();
    int height = fontMetrics().height();
    for (const Fit& fit : m_fits)
        height = fit.width >= 0 ? std::max(height, fit.height) : height;
    return QSize(width, height + 2 * margin() + margins.top() + margins.bottom());
}

QSize ClampedPostText::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return QSize(0, fontMetrics().height() + 2 * margin() + margins.top() + margins.bottom());
}

ClampedPostText::Fit ClampedPostText::fitAt(int width) const
{
    for (const Fit& fit : m_fits) {
        if (fit.width == width)
            return fit;
    }
    Fit fit;
    fit.width = width;
    QTextLayout& layout = shapedLayout(m_fullLayout, m_full);
    fit.height = int(std::ceil(placeLines(layout, width, shownLines, &fit.fourthStart, &fit.longer)));
    m_fullLaidWidth = width;
    m_fits.at(m_nextFit) = fit;
    m_nextFit = (m_nextFit + 1) % m_fits.size();
    return fit;
}

QString ClampedPostText::shownAt(const Fit& fit) const
{
    if (!fit.longer || fit.fourthStart < 0)
        return m_full;
    const QString last = fontMetrics().elidedText(m_full.mid(fit.fourthStart).simplified(), Qt::ElideRight, fit.width);
    return m_full.left(fit.fourthStart) + last;
}

QTextLayout& ClampedPostText::shapedLayout(std::unique_ptr<QTextLayout>& held, const QString& text) const
{
    ensurePolished();
    // Laid out as the label shows it: a line break in the text starts a line.
    QString laid = text;
    laid.replace(u'\n', QChar::LineSeparator);
    if (held && held->text() == laid && held->font() == font())
        return *held;
    (&held == &m_fullLayout ? m_fullLaidWidth : m_shownLaidWidth) = -1;
    held = std::make_unique<QTextLayout>(laid, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(layoutDirection());
    option.setTabStopDistance(fontMetrics().horizontalAdvance(u'x') * 8);
    held->setTextOption(option);
    // Keeps the glyphs of the last lines laid out, which a paint at that width draws as they are.
    held->setCacheEnabled(true);
    return *held;
}

void ClampedPostText::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (width() <= 0)
        return;
    const QMargins margins = contentsMargins();
    const Fit fit = fitAt(width() - 2 * margin() - margins.left() - margins.right());
    if (QString shown = shownAt(fit); shown != text())
        setText(shown);
}

void ClampedPostText::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const bool whole = text() == m_full;
    QTextLayout& layout = shapedLayout(whole ? m_fullLayout : m_shownLayout, text());
    // The last height asked is usually at the width painted: its lines are placed already.
    int& laidWidth = whole ? m_fullLaidWidth : m_shownLaidWidth;
    if (laidWidth != area.width()) {
        placeLines(layout, area.width(), shownLines, nullptr, nullptr);
        laidWidth = area.width();
    }
    qreal height = 0;
    for (int i = 0; i < std::min(layout.lineCount(), shownLines); ++i)
        height = layout.lineAt(i).y() + layout.lineAt(i).ascent() + layout.lineAt(i).descent();
    height = std::ceil(height);
    qreal top = area.top();
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    QPainter painter(this);
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setPen(palette().color(foregroundRole()));
    for (int i = 0; i < std::min(layout.lineCount(), shownLines); ++i)
        layout.lineAt(i).draw(&painter, QPointF(area.left(), top));
}

void ClampedPostText::changeEvent(QEvent* event)
{
    // A new font or style shapes the text again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_fits.fill(Fit {});
        m_nextFit = 0;
    }
    QLabel::changeEvent(event);
}

} // namespace oravela
