#include "features/clinical_history/widgets/record_attachment_picker.h"

#include "core/api/print_settings/print_settings_api.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/notices/app_notice.h"
#include "features/clinical_history/widgets/exam_attach_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

namespace {

// Built outside the coroutines: GCC cannot keep a braced list alive across a suspension.
QList<AppChoiceOption> attachmentKinds()
{
    return { { QStringLiteral("exam"), AppIconKind::description, QStringLiteral("Exame"),
                 QStringLiteral("Entra no histórico de exames do paciente, com tag e comparação por IA.") },
        { QStringLiteral("other"), AppIconKind::add, QStringLiteral("Outro arquivo"),
            QStringLiteral("Fica anexado a este registro, como hoje.") } };
}

FilePickOptions attachmentPickOptions()
{
    return { .multiple = true,
        .extensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("doc"), QStringLiteral("docx"),
            QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("csv") } };
}

QCoro::Task<std::optional<QList<ChosenFile>>> pickAttachmentFiles(QWidget* context)
{
    auto files = co_await readProvider(filePickerProvider).pickFiles(context, attachmentPickOptions());
    if (!files || files->isEmpty())
        co_return std::nullopt;
    co_return files;
}

// The clinic's exam tags; a failure counts as none.
QCoro::Task<JsonList> examTags()
{
    try {
        co_return co_await readProvider(printSettingsApiProvider).getMedicalRecordTags(QStringLiteral("exame"));
    } catch (...) {
        co_return JsonList {};
    }
}

QCoro::Task<std::optional<PickedRecordAttachments>> pickExams(QPointer<QWidget> view)
{
    const JsonList tags = co_await examTags();
    if (!view)
        co_return std::nullopt;
    if (tags.isEmpty()) {
        AppNotice::info(view, QStringLiteral("Cadastre as tags de exame em Configurações antes de anexar um exame."));
        co_return std::nullopt;
    }
    const auto files = co_await pickAttachmentFiles(view);
    if (!files || !view)
        co_return std::nullopt;
    const auto chosen = co_await runAppDialog(new ExamAttachDialog(view, *files, tags), ExamAttachDialog::dialogKey);
    if (!chosen || !view)
        co_return std::nullopt;
    PickedRecordAttachments picked;
    picked.exams = chosen->value<QList<PendingExamFile>>();
    if (picked.exams.isEmpty())
        co_return std::nullopt;
    co_return picked;
}

} // namespace

QCoro::Task<std::optional<PickedRecordAttachments>> pickRecordAttachments(QWidget* context)
{
    QPointer<QWidget> view(context);
    const auto kind = co_await showAppChoiceDialog(
        context, attachmentKinds(), QString(), QStringLiteral("O que você está anexando"));
    if (!kind || !view)
        co_return std::nullopt;
    if (kind->toString() == u"exam")
        co_return co_await pickExams(view);
    const auto files = co_await pickAttachmentFiles(view);
    if (!files || !view)
        co_return std::nullopt;
    co_return PickedRecordAttachments { *files, {} };
}

} // namespace oravela
