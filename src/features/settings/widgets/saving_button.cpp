#include "features/settings/widgets/saving_button.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <utility>

namespace oravela {

SavingButton::SavingButton(QPushButton* button)
    : QObject(button)
    , m_button(button)
    , m_spinner(new BusySpinner(20, currentAccent().onSecondary, button))
    , m_label(button->text())
{
    m_spinner->hide();
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
}

void SavingButton::setSaving(bool saving)
{
    if (saving == m_saving)
        return;
    m_saving = saving;
    m_button->setEnabled(!saving);
    // The ring stands where the label was, at the label's width: the button neither shrinks nor moves.
    // A button not laid out yet has no width of its own to keep.
    if (saving && m_button->isVisible()) {
        m_leastWidth = m_button->minimumWidth();
        m_button->setMinimumWidth(m_button->width());
    } else if (!saving && m_leastWidth)
        m_button->setMinimumWidth(*std::exchange(m_leastWidth, std::nullopt));
    m_button->setText(saving ? QString() : m_label);
    m_spinner->setVisible(saving);
}

} // namespace oravela

#include "moc_saving_button.cpp"
