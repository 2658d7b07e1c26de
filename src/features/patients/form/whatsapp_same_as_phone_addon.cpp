/*
 * Puts a short label and a switch in one row and passes the switch's toggled signal on as its own.
 * The switch holds the only state and isChecked asks it directly, so there is no second copy to
 * keep in step.
 */
#include "features/patients/form/whatsapp_same_as_phone_addon.h"

#include "core/widgets/fields/app_switch.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oravela {

WhatsappSameAsPhoneAddon::WhatsappSameAsPhoneAddon(QWidget* parent)
    : QWidget(parent)
    , m_switch(new AppSwitch(this))
{
    setObjectName(QStringLiteral("whatsappSameAsPhone"));
    setToolTip(QStringLiteral("WhatsApp igual ao telefone"));
    m_switch->setAccessibleName(QStringLiteral("WhatsApp igual ao telefone"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("WA igual"), this);
    // Changing a copy of the label's font keeps its family and weight; only the size differs.
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    row->addWidget(label);
    row->addWidget(m_switch);
    connect(m_switch, &AppSwitch::toggled, this, &WhatsappSameAsPhoneAddon::toggled);
}

bool WhatsappSameAsPhoneAddon::isChecked() const { return m_switch->isChecked(); }

} // namespace oravela

#include "moc_whatsapp_same_as_phone_addon.cpp"
