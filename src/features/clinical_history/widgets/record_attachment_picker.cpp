/*
 * Runs the choice of attachments as a chain of coroutines. The kind is asked first; plain files
 * then go straight to the file picker, while exams load the clinic's tags and open an upload
 * dialog that is given the same picker function. Giving up at a step ends the chain with nullopt.
 * The view is held by QPointer and checked again after the awaits, because it can be destroyed
 * while a dialog or request is pending.
 */
#include "features/clinical_history/widgets/record_attachment_picker.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_media/attachment_kind_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

namespace {

FilePickOptions attachmentPickOptions()
{
    return { .multiple = true,
        .extensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("doc"), QStringLiteral("docx"),
            QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("csv") } };
}

QCoro::Task<std::optional<QList<ChosenFile>>> pickAttachmentFiles(QWidget* context)
{
    auto pick = readProvider(filePickerProvider).pickFiles(context, attachmentPickOptions());
    auto files = co_await std::move(pick);
    // An empty selection counts as giving up, so a caller that receives a list can rely on at
    // least one file in it.
    if (!files || files->isEmpty())
        co_return std::nullopt;
    co_return files;
}

// The clinic's exam tags; a failure counts as none.
QCoro::Task<JsonList> examTags()
{
    try {
        auto load = readProvider(printSettingsApiProvider).getMedicalRecordTags(QStringLiteral("exame"));
        co_return co_await std::move(load);
    } catch (...) {
        co_return JsonList {};
    }
}

QCoro::Task<std::optional<PickedRecordAttachments>> pickExams(QPointer<QWidget> view)
{
    auto load = examTags();
    const JsonList tags = co_await std::move(load);
    if (!view)
        co_return std::nullopt;
    // A failed load also arrives here as an empty list, so both cases end with this notice and the
    // upload dialog opens only when there is at least one tag to choose.
    if (tags.isEmpty()) {
        AppNotice::info(view, QStringLiteral("Cadastre as tags de exame em Configurações antes de anexar um exame."));
        co_return std::nullopt;
    }
    auto upload = showExamUploadDialog(view, { .pickFiles = pickAttachmentFiles, .tags = tags });
    const std::optional<ExamUploadResult> chosen = co_await std::move(upload);
    if (!chosen || !view)
        co_return std::nullopt;
    PickedRecordAttachments picked;
    picked.exams = chosen->pending();
    // A dialog that was confirmed with nothing pending gives nullopt too, so a returned value from
    // this branch carries at least one exam.
    if (picked.exams.isEmpty())
        co_return std::nullopt;
    co_return picked;
}

} // namespace

QCoro::Task<std::optional<PickedRecordAttachments>> pickRecordAttachments(QWidget* context)
{
    QPointer<QWidget> view(context);
    auto ask = showAttachmentKindDialog(context);
    const std::optional<AttachmentKind> kind = co_await std::move(ask);
    if (!kind || !view)
        co_return std::nullopt;
    if (*kind == AttachmentKind::exam) {
        auto exams = pickExams(view);
        co_return co_await std::move(exams);
    }
    auto pick = pickAttachmentFiles(view);
    const auto files = co_await std::move(pick);
    if (!files || !view)
        co_return std::nullopt;
    // Only the plain files are filled here and only `exams` in pickExams, so one result never
    // mixes the two kinds.
    co_return PickedRecordAttachments { *files, {} };
}

} // namespace oravela
