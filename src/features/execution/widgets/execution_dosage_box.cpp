/*
 * Shows one dose as a medication icon beside wrapped text on a rounded, tinted background. The
 * latest flag is fixed at construction and decides the prefix and font weight there, and the
 * strength of the tint at each paint.
 */
#include "features/execution/widgets/execution_dosage_box.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oravela {

ExecutionDosageBox::ExecutionDosageBox(const QString& dosage, bool latest, QWidget* parent)
    : QWidget(parent)
    , m_latest(latest)
    , m_text(new QLabel((latest ? QString::fromUtf8("Última dosagem: ") : QStringLiteral("Dosagem: ")) + dosage, this))
{
    setObjectName(QStringLiteral("executionHistoryDosage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(themedIcon(u"medication", appColors().ink).pixmap(18, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    // The dose is shown literally, without markup detection, and wraps beside the icon, which
    // stays at the first line.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    QFont font = m_text->font();
    font.setWeight(latest ? QFont::Bold : QFont::Medium);
    m_text->setFont(font);
    row->addWidget(m_text, 1);
}

// Includes the prefix, as in "Dosagem: 2 ml".
QString ExecutionDosageBox::text() const { return m_text->text(); }

void ExecutionDosageBox::paintEvent(QPaintEvent*)
{
    QColor tint = currentAccent().primaryContainer;
    // The same accent colour serves both cases, at 60 percent opacity for the latest dose and 25
    // for others. Child widgets paint after their parent, so icon and label stay on top.
    tint.setAlphaF(m_latest ? 0.6 : 0.25);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace oravela

#include "moc_execution_dosage_box.cpp"
