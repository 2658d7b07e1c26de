/*
 * Paints a rounded box tinted in the accent colour and fills it with an icon, a title, a wrapped
 * explanation and the manual's buttons. The constructor builds this content once and passes the
 * three callbacks on to ApiManualActions, which does the rest of the button work; paintEvent draws
 * only the background behind the child widgets.
 */
#include "features/api_settings/widgets/api_manual_callout.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/own_text_color.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

ApiManualCallout::ApiManualCallout(ApiManualActions::Action openManual, ApiManualActions::Action downloadOpenApi,
    ApiManualActions::Action copyLink, QWidget* parent)
    : QWidget(parent)
    , m_actions(nullptr)
{
    setObjectName(QStringLiteral("apiManualCallout"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    const QColor accent = currentAccent().primary;
    auto* icon = new QLabel(this);
    icon->setPixmap(iconPixmap(u"menu_book", accent, 22));
    titleRow->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Manual da API"), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    setOwnTextColor(title, accent);
    // The stretch gives the title all the spare width, so the icon keeps its own size at the left.
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);
    column->addWidget(makeWrappedLabel(
        QString::fromUtf8("Mande este manual para o TI da empresa que vai integrar, junto com uma chave de acesso. "
                          "Está tudo lá: o que dá para consultar, com que nome, e exemplos prontos."),
        this));
    // The callbacks are moved away here, so nothing later in the constructor may use them.
    m_actions = new ApiManualActions(std::move(openManual), std::move(downloadOpenApi), std::move(copyLink), this);
    column->addWidget(m_actions);
}

// Reads the accent on each repaint, so fill and border use the one current at that moment.
void ApiManualCallout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = currentAccent().primary;
    painter.setPen(QPen(withOpacity(accent, 0.25), 1));
    painter.setBrush(withOpacity(accent, 0.06));
    // A 1 px pen is centred on its path. Inset by half a pixel, the outline of a 200 px wide box
    // runs from 0.5 to 199.5 and the stroke fills whole pixels instead of being cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oravela

#include "moc_api_manual_callout.cpp"
