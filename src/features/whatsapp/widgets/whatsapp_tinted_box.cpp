#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include "core/widgets/foundation/icon_registry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

WhatsAppTintedBox::WhatsAppTintedBox(const QColor& tint, double opacity, QWidget* parent)
    : QFrame(parent)
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("whatsAppTintedBox"));
    QColor fill = tint;
    fill.setAlphaF(float(opacity));
    setStyleSheet(QStringLiteral("QFrame#whatsAppTintedBox { background: %1; border-radius: 10px; }")
                      .arg(fill.name(QColor::HexArgb)));
    m_column->setContentsMargins(12, 10, 12, 10);
    m_column->setSpacing(6);
}

QLabel* WhatsAppTintedBox::addIconLine(const QString& icon, const QColor& color, const QString& text)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* mark = new QLabel(this);
    mark->setPixmap(iconPixmap(icon, color, 20));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    m_column->addLayout(row);
    return label;
}

} // namespace oravela

#include "moc_whatsapp_tinted_box.cpp"
