/*
 * Collects exam results, picked as files or typed in, as rows of one form and closes with a draft
 * for each row. Rows enter through addRow() and leave through removeRow(); both end in refresh(),
 * which also runs when a row reports a change and decides whether attaching is possible. m_rows
 * holds the order used for the drafts and for keyboard focus. The tag list in m_inputs is shared
 * by the rows and is replaced in all of them after the tags have been managed.
 */
#include "features/clinical_media/widgets/exam_upload_dialog.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_media/clinical_media_hooks.h"
#include "features/clinical_media/models/exam_upload_rules.h"
#include "features/clinical_media/widgets/picked_exam_file.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

ExamUploadDialog::ExamUploadDialog(QWidget* context, ExamUploadInputs inputs)
    : AppFormDialog(context, QStringLiteral("Anexar resultado"), FormDialogSizing { .baseWidth = 760, .cap = 1100 })
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("examUploadDialog"));
    fields()->setTwoColumns(false);
    if (m_inputs.requestTitle)
        fields()->addFullWidthField(makeWrappedLabel(
            QStringLiteral("Resultado da solicitação: ") + *m_inputs.requestTitle, nullptr, "caption"));
    buildChoosers();
    auto* rows = new QWidget;
    m_rowsColumn = new QVBoxLayout(rows);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(12);
    fields()->addFullWidthField(rows);
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_attach = makeFilledButton(QStringLiteral("Anexar"));
    m_attach->setObjectName(QStringLiteral("examUploadAttach"));
    connect(m_attach, &QPushButton::clicked, this, &ExamUploadDialog::confirm);
    setActions({ cancel, m_attach });
    // Must come last: it uses the pick button, the last chooser and the attach button made above.
    // With no rows yet, it leaves attaching disabled.
    refresh();
}

void ExamUploadDialog::buildChoosers()
{
    auto* choosers = new QWidget;
    auto* row = new QHBoxLayout(choosers);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_pickButton = new AppCreateButton(
        QStringLiteral("Escolher arquivos"), AppIconKind::attachFile, AppCreateButtonStyle::tonal, true, choosers);
    m_pickButton->setObjectName(QStringLiteral("examUploadPick"));
    connect(m_pickButton, &QAbstractButton::clicked, this, [this] { pick(); });
    row->addWidget(m_pickButton);
    // The last chooser is where the keyboard order passes on to the rows and where focus returns
    // when no row follows. It is the typing button if there is one, else the pick button.
    m_lastChooser = m_pickButton;
    // Typing a result is offered only when the patient is known.
    if (m_inputs.patientId) {
        auto* typed = new AppCreateButton(
            QStringLiteral("Digitar resultado"), AppIconKind::notes, AppCreateButtonStyle::tonal, true, choosers);
        connect(typed, &QAbstractButton::clicked, this, [this] { addRow(std::nullopt); });
        row->addWidget(typed);
        m_lastChooser = typed;
    }
    row->addStretch(1);
    fields()->addFullWidthField(choosers);
}

QCoro::Task<> ExamUploadDialog::pick()
{
    QPointer<ExamUploadDialog> self(this);
    std::optional<QList<ChosenFile>> files;
    try {
        auto choose = m_inputs.pickFiles(this);
        auto awaitedFiles = co_await std::move(choose);
        files = std::move(awaitedFiles);
    } catch (...) {
        if (self)
            AppNotice::error(this, SafeFilePicker::unreadableMessage);
        co_return;
    }
    // A dialog destroyed during the choice and a choice that gave no list both end here without a
    // message; only an exception is reported as an unreadable file.
    if (!self || !files)
        co_return;
    for (const ChosenFile& file : *files) {
        // A file the picker could not read has nothing to send.
        if (!file.bytes.isEmpty())
            addRow(file);
    }
}

// Without a registered hook there is nothing to open, so the row gets no manage entry. The user's
// right to manage is read when the row is added.
std::optional<AppSelectManage> ExamUploadDialog::tagManage()
{
    if (!readProvider(clinicalMediaHooksProvider).manageExamTags)
        return std::nullopt;
    return AppSelectManage { [this] { manageTags(); }, mayManageExamTags(readProvider(authProvider).user()),
        QStringLiteral("Gerenciar tags de exame") };
}

// An empty `file` makes a row for a typed result. The row is appended to m_rows before refresh(),
// which would otherwise leave it out of the readiness check and the tab order.
void ExamUploadDialog::addRow(std::optional<ChosenFile> file)
{
    auto* row = new PickedExamFile(std::move(file), defaultExamTagId(m_inputs.tags), m_inputs.patientId);
    row->setTags(m_inputs.tags, defaultExamTagId(m_inputs.tags));
    row->setTagManage(tagManage());
    connect(row, &PickedExamFile::removeRequested, this, [this, row] { removeRow(row); });
    connect(row, &PickedExamFile::stateChanged, this, &ExamUploadDialog::refresh);
    m_rowsColumn->addWidget(row);
    row->show();
    m_rows.append(row);
    refresh();
}

void ExamUploadDialog::removeRow(PickedExamFile* row)
{
    // Removed from the keyboard, the focus goes on to the next row, else back to the choosers.
    const qsizetype at = m_rows.indexOf(row);
    const bool hadFocus = row->isAncestorOf(QApplication::focusWidget());
    m_rows.removeOne(row);
    if (hadFocus) {
        const QList<QWidget*> next = at < m_rows.size() ? m_rows.at(at)->tabStops() : QList<QWidget*> {};
        (next.isEmpty() ? m_lastChooser : next.first())->setFocus(Qt::TabFocusReason);
    }
    row->hide();
    // The request comes from a signal of this very row, so deleting it at once would destroy the
    // sender while it is still emitting.
    row->deleteLater();
    refresh();
}

void ExamUploadDialog::refresh()
{
    // Rows with typed results do not count here: with those alone the button still says "Escolher
    // arquivos".
    const bool anyFile = std::any_of(m_rows.begin(), m_rows.end(), [](const PickedExamFile* r) { return r->file(); });
    m_pickButton->setText(anyFile ? QStringLiteral("Escolher mais") : QStringLiteral("Escolher arquivos"));
    // At least one row is needed, and a single row that is still extracting or blocks attaching
    // holds back the whole set.
    const bool ready = !m_rows.isEmpty() && std::none_of(m_rows.begin(), m_rows.end(), [](const PickedExamFile* r) {
        return r->isExtracting() || r->blocksAttach();
    });
    m_attach->setEnabled(ready);
    // Rows and their parts are made after the dialog's buttons: without this they would come after them.
    QList<QWidget*> order { m_lastChooser };
    for (const PickedExamFile* row : std::as_const(m_rows))
        order += row->tabStops();
    chainTabOrder(order);
}

void ExamUploadDialog::confirm()
{
    // Keeps the rule set by refresh() for any call, so drafts are not taken from rows that are
    // unfinished.
    if (!m_attach->isEnabled())
        return;
    ExamUploadResult result;
    for (const PickedExamFile* row : m_rows)
        result.drafts.append(row->draft());
    closeWith(QVariant::fromValue(result));
}

// Waits for the tag manager to end, then reads the tags again whether or not something was changed
// there. An empty list is treated like a failed read and leaves the present tags in place.
QCoro::Task<> ExamUploadDialog::manageTags()
{
    QPointer<ExamUploadDialog> self(this);
    auto manage = readProvider(clinicalMediaHooksProvider).manageExamTags(this);
    co_await std::move(manage);
    if (!self)
        co_return;
    JsonList tags;
    try {
        auto load = readProvider(printSettingsApiProvider).getMedicalRecordTags(QStringLiteral("exame"));
        auto awaitedTags = co_await std::move(load);
        tags = std::move(awaitedTags);
    } catch (...) {
        // The tags held stay: the rows keep their choices.
        co_return;
    }
    if (!self || tags.isEmpty())
        co_return;
    // Stored for rows added later, then given to the present ones. A row added during the wait
    // started with the old tags but is already in m_rows, so the loop reaches it too.
    m_inputs.tags = tags;
    const QString fallback = defaultExamTagId(tags);
    for (PickedExamFile* row : m_rows)
        row->setTags(tags, fallback);
}

QCoro::Task<std::optional<ExamUploadResult>> showExamUploadDialog(QWidget* context, ExamUploadInputs inputs)
{
    auto run = runAppDialog(new ExamUploadDialog(context, std::move(inputs)), ExamUploadDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(run);
    // The type is checked as well, so an answer that is not an ExamUploadResult counts as none
    // instead of becoming an empty result.
    if (!answer || !answer->canConvert<ExamUploadResult>())
        co_return std::nullopt;
    co_return answer->value<ExamUploadResult>();
}

} // namespace oravela

#include "moc_exam_upload_dialog.cpp"
