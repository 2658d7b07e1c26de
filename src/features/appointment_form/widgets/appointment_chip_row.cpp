#include "features/appointment_form/widgets/appointment_chip_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

AppointmentChipRow::AppointmentChipRow(const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(4);
    if (!caption.isEmpty())
        outer->addWidget(new QLabel(caption, this));
    // Chips wrap onto more lines on a narrow window instead of squeezing their labels.
    auto* chips = new QWidget(this);
    m_layout = new FlowLayout(chips, 6, 6);
    outer->addWidget(chips);
}

void AppointmentChipRow::setChips(const QList<Chip>& chips)
{
    for (const Shown& shown : m_chips) {
        m_layout->removeWidget(shown.button);
        shown.button->hide();
        shown.button->deleteLater();
    }
    m_chips.clear();
    for (const auto& [value, label] : chips) {
        // Activity names come from the catalogue: an "&" in them is shown, not taken for a shortcut.
        QPushButton* button = makeOutlinedButton(plainButtonText(label), m_layout->parentWidget());
        button->setCheckable(true);
        // The checked look keeps the font: a bolder text would not fit the width measured unchecked.
        button->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; padding: 0 12px; }"
                                             "QPushButton:checked { background: %1; border: 2px solid %2; }")
                                  .arg(appColors().sage50.name(), appColors().sage600.name()));
        m_layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button, value = value](bool checked) {
            // The owner's answer decides the chip, not the click.
            button->setChecked(!checked);
            Q_EMIT chipClicked(value, checked);
        });
        m_chips.append({ value, label, button });
    }
    // Chips made after the row was placed would come last in the window's Tab order.
    keepTabStopsInPlace(this);
}

void AppointmentChipRow::setChecked(const QStringList& values)
{
    for (const Shown& shown : m_chips)
        shown.button->setChecked(values.contains(shown.value));
}

QAbstractButton* AppointmentChipRow::chip(const QString& label) const
{
    for (const Shown& shown : m_chips)
        if (shown.label == label)
            return shown.button;
    return nullptr;
}

QStringList AppointmentChipRow::labels() const
{
    QStringList labels;
    for (const Shown& shown : m_chips)
        labels.append(shown.label);
    return labels;
}

} // namespace oravela

#include "moc_appointment_chip_row.cpp"
