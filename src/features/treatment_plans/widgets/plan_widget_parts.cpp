#include "features/treatment_plans/widgets/plan_widget_parts.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

QLineEdit* makePlanMoneyEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setPlaceholderText(QStringLiteral("R$ 0,00"));
    installInputFormatter(edit, AppMasks::currency());
    return edit;
}

QLineEdit* makePlanDigitsEdit(const QString& objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    installInputFormatter(edit, AppMasks::digitsOnly());
    return edit;
}

void setPlanEditText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        setMaskedText(edit, text);
}

QPushButton* makePlanIconButton(const QString& label, const QString& icon, bool filled, QWidget* parent)
{
    QPushButton* button = filled ? makeFilledButton(label, parent) : makeOutlinedButton(label, parent);
    const AppColorsExt& colors = appColors();
    button->setIcon(themedIcon(icon, filled ? colors.surface : colors.ink));
    return button;
}

QWidget* makePlanCard(const QString& objectName, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    card->setProperty("appCard", true);
    return card;
}

} // namespace oravela
