/*
 * Builds a tinted block with an accent bar at its left, a heading on top and the caller's rows
 * stacked below. The block paints its own background, and its layout margins keep the rows clear
 * of the bar. A price row shares its width between a label that gives way and an amount that keeps
 * its size.
 */
#include "core/widgets/data/pricing_section.h"

#include "core/widgets/foundation/own_text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int kBorder = 3;
constexpr qreal kRadius = 8;

// Returned without a parent; adding it to the section's column gives it one.
QWidget* heading(const QString& title, const QColor& accent)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(8);
    auto* dot = new QLabel;
    dot->setFixedSize(8, 8);
    // Half of the 8 pixel side as the radius makes the square label a round dot.
    dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px;").arg(accent.name()));
    auto* text = new QLabel(title);
    QFont font = text->font();
    font.setPixelSize(12);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    text->setFont(font);
    setOwnTextColor(text, accent);
    layout->addWidget(dot);
    layout->addWidget(text, 1);
    return row;
}

} // namespace

PricingSection::PricingSection(const QString& title, const QColor& accent, QWidget* parent)
    : QWidget(parent)
    , m_accent(accent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pricingSection"));
    // The left margin is 15: the 3 pixels of the bar, then the same 12 as on the other sides.
    m_column->setContentsMargins(kBorder + 12, 12, 12, 12);
    m_column->setSpacing(6);
    // Added first, so that rows from addRow land below it.
    m_column->addWidget(heading(title, accent));
}

void PricingSection::addRow(QWidget* row) { m_column->addWidget(row); }

void PricingSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Only the right corners are rounded; the left ones stay square so the tint meets the straight
    // bar.
    QPainterPath shape;
    shape.moveTo(box.topLeft());
    shape.lineTo(box.right() - kRadius, box.top());
    shape.quadTo(box.topRight(), QPointF(box.right(), box.top() + kRadius));
    shape.lineTo(box.right(), box.bottom() - kRadius);
    shape.quadTo(box.bottomRight(), QPointF(box.right() - kRadius, box.bottom()));
    shape.lineTo(box.bottomLeft());
    shape.closeSubpath();
    QColor tint = m_accent;
    tint.setAlphaF(0.05);
    painter.fillPath(shape, tint);
    // Painted after the tint, so the bar shows the accent at its full strength.
    painter.fillRect(QRectF(0, 0, kBorder, box.height()), m_accent);
}

PriceRow::PriceRow(const QString& label, const QString& value, bool emphasised, const std::optional<QColor>& valueColor,
    QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_value(new QLabel(value))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Label and amount share one font, so an emphasised row grows on both sides.
    QFont font = m_label->font();
    font.setPixelSize(emphasised ? 16 : 14);
    // The title and body styles of medium size.
    font.setWeight(emphasised ? QFont::Medium : QFont::Normal);
    m_label->setFont(font);
    m_value->setFont(font);
    m_label->setMinimumWidth(0);
    // The label's text no longer sets a width for the row: a long label gets what the amount
    // leaves instead of pushing it out.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Without a colour the amount keeps the one it inherits.
    if (valueColor) {
        setOwnTextColor(m_value, *valueColor);
    }
    row->addWidget(m_label, 1);
    row->addWidget(m_value, 0, Qt::AlignRight);
}

} // namespace oravela

#include "moc_pricing_section.cpp"
