/*
 * Draws one line of text, scaled down when it is wider than the widget. Size hints, scale and
 * painting measure with the same drawFont(), so letter spacing counts in all of them. The zero
 * minimum width lets a layout squeeze the label, and painting shrinks the text to match.
 */
#include "core/widgets/foundation/fit_label.h"

#include <QPainter>

namespace oravela {

FitLabel::FitLabel(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FitLabel::setText(const QString& text)
{
    m_text = text;
    updateGeometry();
    update();
}

void FitLabel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void FitLabel::setLetterSpacing(double spacing)
{
    m_letterSpacing = spacing;
    updateGeometry();
    update();
}

QFont FitLabel::drawFont() const
{
    QFont font = this->font();
    if (m_letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, m_letterSpacing);
    return font;
}

double FitLabel::scale() const
{
    const int natural = QFontMetrics(drawFont()).horizontalAdvance(m_text);
    // Text 200 px wide in a 150 px label gives 0.75; empty text gives 1.
    return natural <= width() || natural == 0 ? 1.0 : double(width()) / natural;
}

QSize FitLabel::sizeHint() const
{
    const QFontMetrics metrics(drawFont());
    return { metrics.horizontalAdvance(m_text) + 1, metrics.height() };
}

QSize FitLabel::minimumSizeHint() const { return { 0, QFontMetrics(drawFont()).height() }; }

void FitLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(drawFont());
    painter.setPen(m_color.isValid() ? m_color : palette().color(QPalette::WindowText));
    const double factor = scale();
    // The origin moves to mid-height before scaling, so shrunk text stays vertically centred.
    painter.translate(0, height() / 2.0);
    painter.scale(factor, factor);
    const QFontMetrics metrics(drawFont());
    // With ascent 12 and descent 4 the baseline lies 4 below the middle, and the text spans -8 to
    // 8.
    painter.drawText(QPointF(0, (metrics.ascent() - metrics.descent()) / 2.0), m_text);
}

} // namespace oravela

#include "moc_fit_label.cpp"
