/*
 * Draws the emitters as a wrapping row of chips and turns clicks into signals that carry an
 * emitter's id. It changes nothing itself: the selection and the default star are fixed when the
 * row is built, so its owner builds a new row to show another state. Only the create button can be
 * switched afterwards, through setCreating.
 */
#include "features/fiscal/widgets/emissor_picker_row.h"

#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace oravela {

EmissorPickerRow::EmissorPickerRow(
    const QList<EmissorSummary>& emissores, const std::optional<QString>& selectedId, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("emissorPickerRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Emissor"), this);
    title->setProperty("textRole", QStringLiteral("subtitle"));
    header->addWidget(title);
    header->addStretch(1);
    m_create = new AppCreateButton(
        QStringLiteral("Adicionar emissor"), AppIconKind::add, AppCreateButtonStyle::tonal, true, this);
    m_create->setObjectName(QStringLiteral("emissorCreate"));
    connect(m_create, &QAbstractButton::clicked, this, &EmissorPickerRow::createRequested);
    header->addWidget(m_create);
    column->addLayout(header);
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips, 8, 8);
    // Without a selected id the comparison is false for each emitter, so no chip is marked. Two
    // emitters with one id would both be marked.
    for (const EmissorSummary& emissor : emissores)
        flow->addWidget(buildChip(emissor, selectedId == emissor.id, chips));
    column->addWidget(chips);
}

// The holder keeps a chip and its menu button together when the flow wraps. The default emitter
// gets the star and no menu, so from this row it can be neither removed nor made default again.
QWidget* EmissorPickerRow::buildChip(const EmissorSummary& emissor, bool selected, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    auto* chip = new AppTabChip(emissor.name, selected, std::nullopt, holder);
    chip->setObjectName(QStringLiteral("emissorChip"));
    if (emissor.isDefault)
        chip->setIconName(QStringLiteral("star"));
    // A copy for the lambdas: they run long after the constructor's list reference may have ended.
    const QString id = emissor.id;
    // Choosing the selected chip again reloads it too.
    connect(chip, &AppTabChip::clicked, this, [this, id] { Q_EMIT emissorChosen(id); });
    line->addWidget(chip);
    if (!emissor.isDefault) {
        auto* more = new AppIconButton(AppIconKind::remove, QStringLiteral("Opções do emissor"), holder, 18, 28);
        more->setIconName(QStringLiteral("more_vert"));
        more->setObjectName(QStringLiteral("emissorMore"));
        // The button owns the menu, so both go away with the row.
        auto* menu = new QMenu(more);
        menu->addAction(QStringLiteral("Definir como padrão"), this, [this, id] { Q_EMIT setDefaultRequested(id); });
        menu->addAction(QStringLiteral("Remover"), this, [this, id] { Q_EMIT removeRequested(id); });
        // mapToGlobal is needed because popup takes screen coordinates; the menu opens under the
        // button's lower left corner.
        connect(more, &AppIconButton::clicked, menu,
            [more, menu] { menu->popup(more->mapToGlobal(more->rect().bottomLeft())); });
        line->addWidget(more);
    }
    return holder;
}

void EmissorPickerRow::setCreating(bool creating) { m_create->setEnabled(!creating); }

} // namespace oravela

#include "moc_emissor_picker_row.cpp"
