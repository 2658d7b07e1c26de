/*
 * Lets the user choose which members may see a document folder. The constructor builds the widgets
 * and starts loading, which fetches the members and then the folder's current viewers; saving
 * sends the marked ids and closes the dialog on success. The loading, saving and error fields
 * drive the whole look through one refresh method, which has to run after they change. The dialog
 * can be destroyed during an await, so each coroutine checks a QPointer to itself before touching
 * a member again.
 */
#include "features/patient_documents/document_viewers_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/document/document_api.h"
#include "core/api/request_owner.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_multi_chip_select.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <exception>

namespace oravela {

namespace {

QList<AppSelectOption> memberOptions(const JsonList& members)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& member : members) {
        const QString name = member.value(u"name").toString();
        options.append(
            { jsonIdAsInt(member.value(u"id")).value_or(0), name.isEmpty() ? QStringLiteral("Sem nome") : name });
    }
    return options;
}

// Wraps the spinner in a row of its own. `refresh` hides the spinner's parent widget, so the
// 16-pixel margins above and below disappear with it; a spinner placed straight in the form would
// break that.
QWidget* centredViewersSpinner(QWidget* spinner)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 16, 0, 16);
    line->addWidget(spinner, 0, Qt::AlignCenter);
    return row;
}

// Entries whose id does not read as an integer are skipped: 4, an unreadable one and 9 give 4 and
// 9. An absent list gives no ids, which the hint words as the whole clinic seeing the folder.
QList<qint64> viewerIds(const QJsonObject& reply)
{
    QList<qint64> ids;
    for (const QJsonValue& viewer : reply.value(u"viewers").toArray()) {
        if (const std::optional<qint64> id = jsonIdAsInt(viewer.toObject().value(u"id")))
            ids.append(*id);
    }
    return ids;
}

} // namespace

QCoro::Task<FormDialogEnd> DocumentViewersDialog::show(QWidget* context, QString folderId, QString folderName)
{
    auto* dialog = new DocumentViewersDialog(context, folderId, folderName);
    // The flag is a shared pointer, so a holder of a copy can read it after the dialog is gone.
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, dialogKey, dialog->m_answerLost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

DocumentViewersDialog::DocumentViewersDialog(QWidget* context, QString folderId, const QString& folderName)
    : AppFormDialog(context, QStringLiteral("Quem pode ver ") + folderName, Sizing { 560, 1100 })
    , m_folderId(std::move(folderId))
{
    setObjectName(QStringLiteral("documentViewersDialog"));
    m_spinner = new BusySpinner(28, currentAccent().primary);
    fields()->addFullWidthField(centredViewersSpinner(m_spinner));
    m_hint = new QLabel;
    m_hint->setObjectName(QStringLiteral("documentViewersHint"));
    m_hint->setWordWrap(true);
    fields()->addFullWidthField(m_hint);
    m_chooser = new AppMultiChipSelect(QStringLiteral("Escolher quem vê"));
    m_chooser->setIcon(AppIconKind::person);
    // Picks go through `setMarked` rather than straight into the list, so the hint changes with
    // them: clearing the last chip brings back the text about the whole clinic.
    connect(m_chooser, &AppMultiChipSelect::selectionChanged, this, [this](const QVariantList& values) {
        QList<qint64> ids;
        for (const QVariant& value : values)
            ids.append(value.toLongLong());
        setMarked(ids);
    });
    auto* chooserRow = new QWidget;
    auto* chooserLine = new QHBoxLayout(chooserRow);
    chooserLine->setContentsMargins(0, 0, 0, 0);
    chooserLine->addWidget(m_chooser);
    chooserLine->addStretch(1);
    fields()->addFullWidthField(chooserRow);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_save = makeFilledButton(QStringLiteral("Salvar"), this);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    setActions({ m_cancel, m_save });
    // A save under way is never abandoned halfway: leaving waits for its answer.
    setLeaveGuard([this] { return !m_saving; }, [] {});
    // Both calls come last because they use the widgets built above. `refresh` puts up the loading
    // look before the first request is awaited.
    refresh();
    load();
}

// Keeps the list and the chips in step. The ids are taken by value, so `load` can pass `m_marked`
// itself although it is overwritten here.
void DocumentViewersDialog::setMarked(QList<qint64> ids)
{
    m_marked = std::move(ids);
    QVariantList selected;
    for (const qint64 id : m_marked)
        selected.append(id);
    m_chooser->setSelectedValues(selected);
    refresh();
}

void DocumentViewersDialog::refresh()
{
    // After a failed load the hint carries the error, the chooser is hidden and saving is off,
    // while cancelling still works. During a save the chooser stays visible, but it and both
    // buttons are disabled.
    const bool ready = !m_loading && !m_error;
    m_spinner->parentWidget()->setVisible(m_loading);
    m_hint->setVisible(!m_loading);
    if (m_error)
        m_hint->setText(*m_error);
    else
        m_hint->setText(m_marked.isEmpty()
                ? QStringLiteral(
                    "Todo mundo da clínica está vendo. Marque alguém para deixar visível só para essas pessoas.")
                : QStringLiteral("Só quem está marcado vê, além de quem criou e da direção da clínica."));
    m_chooser->setVisible(ready);
    m_chooser->setEnabled(!m_saving);
    m_cancel->setEnabled(!m_saving);
    m_save->setEnabled(ready && !m_saving);
}

QCoro::Task<> DocumentViewersDialog::load()
{
    QPointer<DocumentViewersDialog> self(this);
    try {
        // The owner guard covers only the creation of the request and is released before the
        // coroutine suspends. The optional carries the task out of that block so it can be awaited
        // outside.
        std::optional<QCoro::Task<JsonList>> members;
        {
            const RequestOwnerGuard owner(this);
            members.emplace(readProvider(accessMemberApiProvider).getMembers());
        }
        JsonList loaded = co_await std::move(*members);
        if (!self)
            co_return;
        std::optional<QCoro::Task<QJsonObject>> viewers;
        {
            const RequestOwnerGuard owner(this);
            viewers.emplace(readProvider(documentApiProvider).getDocumentFolderViewers(m_folderId));
        }
        const QJsonObject reply = co_await std::move(*viewers);
        if (!self)
            co_return;
        // Stored only once both replies are in, so a failure of the second request leaves no
        // members without their marks.
        m_members = std::move(loaded);
        m_marked = viewerIds(reply);
    } catch (...) {
        if (!self)
            co_return;
        m_members.clear();
        m_error = QStringLiteral("Não consegui carregar a equipe. Tente de novo.");
    }
    m_loading = false;
    // Reached after success and failure alike. The options go in before the selection that refers
    // to them, and `setMarked` ends in `refresh`, which removes the spinner.
    m_chooser->setOptions(memberOptions(m_members));
    setMarked(m_marked);
}

QCoro::Task<> DocumentViewersDialog::save()
{
    // Repeats the button's own condition, so a direct call cannot start a second save or store a
    // list that was never loaded.
    if (m_saving || m_loading || m_error)
        co_return;
    QPointer<DocumentViewersDialog> self(this);
    m_saving = true;
    refresh();
    std::exception_ptr failure;
    try {
        std::optional<QCoro::Task<void>> task;
        {
            const RequestOwnerGuard owner(this);
            // The write keys come from `m_writes`, which outlives this attempt, so a retry can
            // reuse them.
            const WriteActionGuard keys(m_writes);
            task.emplace(readProvider(documentApiProvider).setDocumentFolderViewers(m_folderId, m_marked));
        }
        co_await std::move(*task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before closing, since the leave guard refuses while it is true.
    m_saving = false;
    if (!failure) {
        closeWith(true);
        co_return;
    }
    refresh();
    // After a lost answer the keys are kept and the flag is set; after a refusal the keys are
    // renewed, as the next try is a new write. The flag is not reset by a later refusal, because
    // the earlier attempt may still have been stored.
    if (isOutcomeUnknown(failure))
        *m_answerLost = true;
    else
        m_writes.renew();
    // A lost answer may have saved: say so rather than "not saved".
    AppNotice::info(this, refusedOrUnconfirmed(failure, QStringLiteral("Não consegui salvar. Tente de novo.")));
}

} // namespace oravela

#include "moc_document_viewers_dialog.cpp"
