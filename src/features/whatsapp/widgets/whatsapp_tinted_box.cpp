/*
 * Draws a translucent rounded panel behind a vertical column of rows. The constructor sets the
 * fill and the column's margins, addIconLine appends rows to that column, and paintEvent draws the
 * fill, which ends up beneath the rows because Qt paints a parent before its children.
 */
#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

WhatsAppTintedBox::WhatsAppTintedBox(const QColor& tint, double opacity, QWidget* parent)
    : QWidget(parent)
    , m_fill(tint)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("whatsAppTintedBox"));
    // Replaces the alpha the tint came with instead of multiplying it: a half-transparent tint at
    // opacity 0.1 is drawn at 0.1.
    m_fill.setAlphaF(float(opacity));
    m_column->setContentsMargins(12, 10, 12, 10);
    m_column->setSpacing(6);
}

// Painted rather than styled: a style sheet here would restyle the labels inside and leave their measured
// heights behind the fonts they draw with.
void WhatsAppTintedBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

QLabel* WhatsAppTintedBox::addIconLine(const QString& icon, const QColor& color, const QString& text)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setPixmap(iconPixmap(icon, color, 20));
    // Keeps the icon level with the first line when the text wraps to several.
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* label = new QLabel(text, this);
    // QLabel would otherwise guess the format, and text that looks like markup would be rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(label);
    row->addLayout(texts, 1);
    m_column->addLayout(row);
    return label;
}

} // namespace oravela

#include "moc_whatsapp_tinted_box.cpp"
