/*
 * Makes the parts that the payment cards share: the card with its column, the icon, the title and
 * the muted text. Icons and muted texts take their colours from the theme when they are made, so
 * they keep them until they are built again.
 */
#include "features/payment_settings/widgets/payment_settings_parts.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

// The content widget is made without a parent and handed to the card. Callers reach it as the
// column's parentWidget() and create their own parts inside it.
PaymentSettingsCard makePaymentSettingsCard(QWidget* parent, int spacing)
{
    auto* card = new AppSurfaceCard(parent);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    card->setContent(content);
    return { card, column };
}

QLabel* paymentIcon(const QString& iconName, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    // The parent's pixel ratio is read here, so `parent` must not be null.
    icon->setPixmap(iconPixmap(iconName, color, size, parent->devicePixelRatioF()));
    icon->setFixedSize(size, size);
    return icon;
}

QWidget* paymentCardTitle(const QString& iconName, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(paymentIcon(iconName, currentAccent().primary, 18, row));
    auto* title = new QLabel(text, row);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("paymentCardTitle"));
    title->setProperty("textRole", QStringLiteral("titleSmall"));
    layout->addWidget(title, 1);
    return row;
}

QLabel* mutedPaymentText(const QString& text, int pixels, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The colour's name holds no percent sign, so the second arg() can only fill the size.
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(appColors().inkMuted.name()).arg(pixels));
    return label;
}

} // namespace oravela
