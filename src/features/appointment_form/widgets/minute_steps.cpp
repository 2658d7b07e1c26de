#include "features/appointment_form/widgets/minute_steps.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/app_icons.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>

namespace oravela {

void addMinuteSteps(QLineEdit* field, const QString& name, const std::function<void(int)>& step)
{
    auto* arrows = new QWidget;
    arrows->setObjectName(QStringLiteral("durationSteps"));
    arrows->setFixedWidth(28);
    auto* column = new QVBoxLayout(arrows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& [kind, verb, minutes] :
        { std::tuple { AppIconKind::arrowUp, "Aumentar", 5 }, std::tuple { AppIconKind::arrowDown, "Diminuir", -5 } }) {
        const QString label = QLatin1String(verb) + QStringLiteral(" 5 minutos na ") + name;
        auto* arrow = new AppIconButton(kind, label, arrows, 16, 20);
        arrow->setAccessibleName(label);
        arrow->setFixedSize(28, 20);
        const int delta = minutes;
        QObject::connect(arrow, &AppIconButton::clicked, field, [step, delta] { step(delta); });
        column->addWidget(arrow);
    }
    new FieldAffix(field, arrows, FieldAffix::Side::end);
}

} // namespace oravela
