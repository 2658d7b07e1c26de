/*
 * Builds the small labels, icons and bordered boxes that the charge widgets are put together from.
 * The functions keep no state and hand back a new widget owned by the given parent, or by the
 * caller when the parent is null.
 */
#include "features/payment_account/widgets/charge_text.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"

#include <QFrame>
#include <QLabel>

namespace oravela {

QLabel* chargeText(const QString& text, int pixelSize, ChargeTextLook look, QWidget* parent)
{
    // The page's layouts ask a card's texts for their heights many times while it opens: a measuring label.
    auto* label = new MeasuredWrapLabel(text, parent);
    // Starting from the label's own font keeps its family and other traits; just the size, and for
    // two looks the weight, change.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    if (look == ChargeTextLook::semiBold)
        font.setWeight(QFont::DemiBold);
    if (look == ChargeTextLook::bold)
        font.setWeight(QFont::Bold);
    label->setFont(font);
    if (look == ChargeTextLook::muted)
        label->setProperty("textRole", QStringLiteral("muted"));
    return label;
}

QLabel* chargeIcon(const QString& name, const QColor& color, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, color, size));
    icon->setFixedSize(size, size);
    icon->setProperty("iconName", name);
    return icon;
}

QFrame* chargeBox(const QString& objectName, int radius, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(objectName);
    // The name in the selector keeps the border on this box. QLabel derives from QFrame, so a bare
    // QFrame rule would also draw a border around the labels inside.
    box->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: %3px; }")
                           .arg(objectName, appColors().border.name())
                           .arg(radius));
    return box;
}

} // namespace oravela
