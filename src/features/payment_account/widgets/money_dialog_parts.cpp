/*
 * Builds the small widgets the bill and Pix dialogs place in their cards, and swaps a button's
 * icon for a spinner while work runs. Callers pass finished text, so amounts are already formatted
 * when they get here. The button helpers depend on each other: withBusyIcon plants a hidden
 * spinner under a fixed object name, and moneyDialogButtonBusy finds it again by that name.
 */
#include "features/payment_account/widgets/money_dialog_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace oravela {

QWidget* moneyDialogLine(const QString& label, const QString& amount, bool strong, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    QLabel* name = chargeText(label, strong ? 14 : 13, strong ? ChargeTextLook::bold : ChargeTextLook::plain, row);
    QLabel* value = chargeText(amount, strong ? 14 : 13, strong ? ChargeTextLook::bold : ChargeTextLook::plain, row);
    // The amount has to stay on one line; the label beside it holds the stretch and takes the
    // remaining width.
    value->setWordWrap(false);
    // A strong amount is already bold, and setting Medium on it would make it lighter.
    if (!strong) {
        QFont medium = value->font();
        medium.setWeight(QFont::Medium);
        value->setFont(medium);
    }
    value->setObjectName(QStringLiteral("moneyDialogAmount"));
    layout->addWidget(name, 1);
    layout->addWidget(value, 0, Qt::AlignRight);
    return row;
}

QWidget* moneyDialogStatus(const QString& text, bool fine, QWidget* parent, int pixelSize)
{
    const AppColorsExt& colors = appColors();
    auto* row = new QWidget(parent);
    row->setObjectName(fine ? QStringLiteral("moneyDialogStatusFine") : QStringLiteral("moneyDialogStatusShort"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(chargeIcon(fine ? QStringLiteral("check_circle") : QStringLiteral("error_outline"),
                          fine ? colors.success : colors.danger, 16, row),
        0, Qt::AlignTop);
    QLabel* label = chargeText(text, pixelSize, fine ? ChargeTextLook::muted : ChargeTextLook::plain, row);
    if (!fine)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colors.danger.name()));
    layout->addWidget(label, 1);
    return row;
}

// The spinner sits in a layout on the button itself, 8 px from the left on a text button and 16 px
// on others. Call it once per button: a widget takes one layout, and a second spinner would carry
// the same name.
QPushButton* withBusyIcon(QPushButton* button, const QString& icon)
{
    button->setIcon(themedIcon(icon, appColors().sage700));
    auto* spinner = new BusySpinner(16, appColors().sage700, button);
    spinner->setObjectName(QStringLiteral("moneyDialogButtonSpinner"));
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(isTextButton(button) ? 8 : 16, 0, 0, 0);
    layout->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    spinner->hide();
    return button;
}

QPushButton* moneyDialogTonalButton(const QString& label, const QString& icon, QWidget* parent)
{
    return withBusyIcon(makeTonalButton(label, parent), icon);
}

// The icon is not remembered, so the caller passes it each time for the way back from busy. On a
// button without the planted spinner only the icon changes.
void moneyDialogButtonBusy(QPushButton* button, const QString& icon, bool busy)
{
    button->setIcon(busy ? QIcon() : themedIcon(icon, appColors().sage700));
    if (auto* spinner = button->findChild<BusySpinner*>(QStringLiteral("moneyDialogButtonSpinner")))
        spinner->setVisible(busy);
}

} // namespace oravela
