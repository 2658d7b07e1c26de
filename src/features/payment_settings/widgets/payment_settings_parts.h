#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace oravela {

class AppSurfaceCard;

// A card of the payment settings and the column its parts go into.
struct PaymentSettingsCard
{
    AppSurfaceCard* card;
    QVBoxLayout* column;
};
PaymentSettingsCard makePaymentSettingsCard(QWidget* parent, int spacing = 12);

// A card's title: an 18 px icon in the accent colour, then the text in the small title style.
QWidget* paymentCardTitle(const QString& iconName, const QString& text, QWidget* parent);

// Text of the service or of the screen, as plain text, wrapped, in `pixels` and the muted colour.
QLabel* mutedPaymentText(const QString& text, int pixels, QWidget* parent);

// An icon of the registry at `size` px in `color` (a label).
QLabel* paymentIcon(const QString& iconName, const QColor& color, int size, QWidget* parent);

} // namespace oravela
