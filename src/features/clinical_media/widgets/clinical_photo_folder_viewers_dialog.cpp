/*
 * Edits the list of members who may see one folder. load fetches the team and the folder's present
 * viewers and fills the chips, each change of the chips is copied into m_chosen, and save sends
 * that list. m_loading, m_saving and m_error hold the dialog's state, and showState turns them
 * into what is visible and enabled, so it has to run after any of them changes.
 * showClinicalPhotoFolderViewers opens the dialog and tells the caller whether the folder may have
 * changed.
 */
#include "features/clinical_media/widgets/clinical_photo_folder_viewers_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/patient_file/clinical_photo_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_multi_chip_select.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <optional>

namespace oravela {

ClinicalPhotoFolderViewersDialog::ClinicalPhotoFolderViewersDialog(
    QWidget* context, QString folderId, const QString& folderName, QString patientId)
    : AppFormDialog(context, QStringLiteral("Quem pode ver \"%1\"").arg(folderName),
        FormDialogSizing { .baseWidth = 560, .cap = 1100, .heightFraction = 0.7 })
    , m_folderId(std::move(folderId))
    , m_patientId(std::move(patientId))
{
    setObjectName(QStringLiteral("clinicalPhotoFolderViewers"));
    fields()->setTwoColumns(false);
    m_spinner = new BusySpinner(24, appColors().sage600);
    fields()->addFullWidthField(m_spinner);
    m_failure = new ErrorState(QStringLiteral("Não consegui carregar a equipe. Tente de novo."));
    m_failure->setObjectName(QStringLiteral("clinicalPhotoFolderViewersFailure"));
    connect(m_failure, &ErrorState::retryRequested, this, &ClinicalPhotoFolderViewersDialog::load);
    fields()->addFullWidthField(m_failure);
    m_text = new QLabel;
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    fields()->addFullWidthField(m_text);
    m_chips = new AppMultiChipSelect(QStringLiteral("Escolher quem vê"));
    m_chips->setIcon(AppIconKind::person);
    connect(m_chips, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        m_chosen.clear();
        for (const QVariant& value : values)
            m_chosen.append(value.toLongLong());
        // The explanation above the chips depends on whether anyone is chosen, so it is refreshed
        // with each change.
        showState();
    });
    fields()->addFullWidthField(m_chips);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    m_save = makeFilledButton(QStringLiteral("Salvar"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ClinicalPhotoFolderViewersDialog::save);
    setActions({ m_cancel, m_save });
    // Leaving midway would hide whether the list was stored.
    setLeaveGuard([this] { return !m_saving; }, {});
    showState();
    // Nobody awaits the task: QCoro starts it at once and lets it run on after the returned object
    // is dropped. The retry button starts it the same way.
    load();
}

QCoro::Task<> ClinicalPhotoFolderViewersDialog::load()
{
    QPointer<ClinicalPhotoFolderViewersDialog> self(this);
    m_loading = true;
    // A retry starts clean: with the old error still set, the failure would come back as soon as
    // loading ended.
    m_error.clear();
    showState();
    try {
        JsonList members = co_await readProvider(accessMemberApiProvider).getMembers();
        const QJsonObject answer
            = co_await readProvider(clinicalPhotoApiProvider).getClinicalPhotoFolderViewers(m_patientId, m_folderId);
        if (!self)
            co_return;
        // Members are replaced only once both answers are in, so a failed second request cannot
        // leave a team shown without its viewers.
        m_members = std::move(members);
        m_chosen.clear();
        for (const QJsonValue& viewer : answer.value(u"viewers").toArray()) {
            // A viewer whose id cannot be read as a number is left out of the choice.
            if (const std::optional<qint64> id = jsonIdAsInt(viewer.toObject().value(u"id")))
                m_chosen.append(*id);
        }
    } catch (...) {
        if (!self)
            co_return;
        m_members.clear();
        // Besides holding the message, a non-empty m_error is the mark of a failed load: showState
        // tests it to show the failure and to keep saving disabled.
        m_error = QStringLiteral("Não consegui carregar a equipe. Tente de novo.");
    }
    m_loading = false;
    // Reached after success and failure alike; after a failure m_members is empty, which leaves
    // the chips without options.
    QList<AppSelectOption> options;
    for (const QJsonObject& member : m_members) {
        const QString name = readText(member, u"name");
        options.append(
            { jsonIdAsInt(member.value(u"id")).value_or(0), name.isEmpty() ? QStringLiteral("Sem nome") : name });
    }
    // Options go in before the selection, whose values refer to them.
    m_chips->setOptions(options);
    QVariantList selected;
    for (const qint64 id : m_chosen)
        selected.append(id);
    m_chips->setSelectedValues(selected);
    showState();
}

void ClinicalPhotoFolderViewersDialog::save()
{
    // Set before the request starts: it disables the fields and both buttons, and makes the leave
    // guard refuse to close.
    m_saving = true;
    showState();
    // The task must start while the guard is alive but be awaited after it is gone, so the
    // optional carries it out of the inner block.
    std::optional<QCoro::Task<>> saving;
    {
        const WriteActionGuard keys(m_writes);
        saving.emplace(
            readProvider(clinicalPhotoApiProvider).setClinicalPhotoFolderViewers(m_patientId, m_folderId, m_chosen));
    }
    whileAlive(
        this, std::move(*saving), [this] { closeWith(true); },
        [this](std::exception_ptr error) {
            // The dialog stays open with the choice intact, so the user can press save again. A
            // refused write gets a new key for that next attempt; one with an unknown outcome
            // keeps its key. m_answerLost is not taken back by a later refusal.
            m_saving = false;
            showState();
            // The list may be stored though its answer was lost: said so, and a retry sends the same key.
            if (!isOutcomeUnknown(error))
                m_writes.renew();
            else
                *m_answerLost = true;
            AppNotice::show(this, refusedOrUnconfirmed(error, QStringLiteral("Não consegui salvar. Tente de novo.")));
        });
}

// Shows one of three views: the spinner while loading, the failure after an error, or the text
// with the chips. The constructor calls it before load, when m_loading is already true, so the
// dialog opens on the spinner.
void ClinicalPhotoFolderViewersDialog::showState()
{
    m_spinner->setVisible(m_loading);
    m_failure->setVisible(!m_loading && !m_error.isEmpty());
    m_text->setVisible(!m_loading && m_error.isEmpty());
    if (m_chosen.isEmpty())
        m_text->setText(QStringLiteral(
            "Todo mundo da clínica está vendo esta pasta. Marque alguém para deixar visível só para essas pessoas."));
    else
        m_text->setText(QStringLiteral("Só quem está marcado vê, além de quem criou a pasta e da direção da clínica."));
    m_chips->setVisible(!m_loading && m_error.isEmpty());
    // A choice changed while the list travels would be closed away unsaved.
    fields()->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    // An empty choice can be saved too: that is how a folder is opened to the whole clinic again.
    m_save->setEnabled(!m_loading && !m_saving && m_error.isEmpty());
}

QCoro::Task<bool> showClinicalPhotoFolderViewers(
    QWidget* context, QString folderId, QString folderName, QString patientId)
{
    auto* dialog = new ClinicalPhotoFolderViewersDialog(context, std::move(folderId), folderName, std::move(patientId));
    // Left after a list whose answer was lost, the folder may be open or locked otherwise: the caller reads again.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    const std::optional<QVariant> answer
        = co_await runAppDialog(dialog, QStringLiteral("clinical_photo_folder_viewers"));
    // The flag is shared, so it can be read whatever has become of the dialog. Cancelling without
    // a save gives false; cancelling after a save whose answer was lost gives true.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_clinical_photo_folder_viewers_dialog.cpp"
