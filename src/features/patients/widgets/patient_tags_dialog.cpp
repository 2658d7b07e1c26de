/*
 * Lets the user toggle tag chips and hands back the chosen list. The constructor makes one chip
 * per candidate, and each click rewrites m_selection, the one state that the chips and Save share.
 * askPatientTags opens the dialog, awaits the answer and turns it into an optional list.
 */
#include "features/patients/widgets/patient_tags_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "features/patients/models/patient_tags.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PatientTagsDialog::PatientTagsDialog(QWidget* context, const QStringList& candidates, const QStringList& selection)
    : AppDialog(dialogParentFor(context))
    , m_selection(selection)
{
    const QString title = QStringLiteral("Tags do paciente");
    setObjectName(QStringLiteral("patientTagsDialog"));
    setWindowTitle(title);
    // The width must be fixed before the chips are measured below, because heightForWidth is fed
    // from width(). If dialogWidth gives 440, the chips get 440 - 2 * 24 = 392.
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 440)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(title, this));
    auto* chips = new QWidget(this);
    auto* flow = new FlowLayout(chips);
    for (const QString& tag : candidates) {
        auto* chip = new AppTabChip(tag, m_selection.contains(tag), std::nullopt, chips);
        chip->setObjectName(QStringLiteral("patientTagChip"));
        // The highlight is read back from m_selection after the toggle instead of being flipped,
        // so chip and list cannot drift apart.
        connect(chip, &AppTabChip::clicked, this, [this, chip, tag] {
            m_selection = PatientTags::toggled(m_selection, tag);
            chip->setSelected(m_selection.contains(tag));
        });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    // A dialog does not grow for wrapped lines by itself: room for all of them up front.
    chips->setMinimumHeight(flow->heightForWidth(width() - column->contentsMargins().left() * 2));
    column->addWidget(chips);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    QPushButton* save = makeFilledButton(QStringLiteral("Salvar"), this);
    connect(cancel, &QPushButton::clicked, this, &PatientTagsDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] { closeWith(m_selection); });
    column->addWidget(new DialogActions({ cancel, save }, this));
}

QCoro::Task<std::optional<QStringList>> askPatientTags(QWidget* context, QStringList candidates, QStringList selection)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(new PatientTagsDialog(context, candidates, selection), PatientTagsDialog::dialogKey);
    // No answer and an empty list differ: saving with every chip off returns an empty list, which
    // callers must not take for a cancel.
    if (!answer)
        co_return std::nullopt;
    co_return answer->toStringList();
}

} // namespace oravela

#include "moc_patient_tags_dialog.cpp"
