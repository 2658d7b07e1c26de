/*
 * Joins a label pill and, on an editable chip, a delete button into one widget, and passes their
 * clicks on as the chip's own two signals.
 */
#include "core/widgets/fields/interval_chip.h"

#include "core/widgets/buttons/app_chip_shell.h"
#include "core/widgets/buttons/app_icon_button.h"

#include <QHBoxLayout>

namespace oravela {

IntervalChip::IntervalChip(const QString& label, std::optional<AppIconKind> icon, bool editable, QWidget* parent)
    : QWidget(parent)
    , m_pill(new AppChipShell(AppCreateButtonStyle::tonal, this))
{
    setObjectName(QStringLiteral("intervalChip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_pill->setText(label);
    m_pill->setLeadingIcon(icon, 16);
    m_pill->setEnabled(editable);
    row->addWidget(m_pill);
    connect(m_pill, &QAbstractButton::clicked, this, &IntervalChip::editRequested);
    // A read-only chip gets no delete button, so m_remove stays null and users of removeButton()
    // must test it; its pill, disabled above, sends no clicks either.
    if (editable) {
        m_remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover"), this, 16, 24);
        row->addWidget(m_remove);
        connect(m_remove, &QAbstractButton::clicked, this, &IntervalChip::removeRequested);
    }
}

QString IntervalChip::label() const { return m_pill->text(); }

} // namespace oravela

#include "moc_interval_chip.cpp"
