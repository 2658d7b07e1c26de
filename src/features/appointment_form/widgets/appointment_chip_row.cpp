#include "features/appointment_form/widgets/appointment_chip_row.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/flow_layout.h"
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
    for (const auto& [value, button] : m_chips) {
        m_layout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    m_chips.clear();
    for (const auto& [value, label] : chips) {
        QPushButton* button = makeOutlinedButton(label, m_layout->parentWidget());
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
        m_chips.append({ value, button });
    }
    // Chips made after the row was placed would come last in the window's Tab order.
    keepTabStopsInPlace(this);
}

void AppointmentChipRow::setChecked(const QStringList& values)
{
    for (const auto& [value, button] : m_chips)
        button->setChecked(values.contains(value));
}

QAbstractButton* AppointmentChipRow::chip(const QString& label) const
{
    for (const auto& [value, button] : m_chips)
        if (button->text() == label)
            return button;
    return nullptr;
}

QStringList AppointmentChipRow::labels() const
{
    QStringList labels;
    for (const auto& [value, button] : m_chips)
        labels.append(button->text());
    return labels;
}

} // namespace oravela

#include "moc_appointment_chip_row.cpp"
