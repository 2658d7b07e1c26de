#include "features/patients/form/patient_document_pick.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/widgets/files/safe_file_picker.h"

namespace oravela {

std::optional<QString> patientDocumentProblem(const QByteArray& bytes)
{
    if (bytes.size() > patientDocumentMaxBytes)
        return QStringLiteral("O arquivo deve ter até 10 MB.");
    if (bytes.isEmpty())
        return QStringLiteral("O arquivo está vazio. Escolha outro arquivo.");
    return std::nullopt;
}

QCoro::Task<std::optional<PickedFile>> pickPatientDocument(QWidget* context)
{
    FilePickOptions options;
    options.extensions = QStringList { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("png"), QStringLiteral("webp"), QStringLiteral("gif") };
    QCoro::Task<std::optional<QList<ChosenFile>>> task = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> files = co_await std::move(task);
    if (!files || files->isEmpty())
        co_return std::nullopt;
    const ChosenFile& file = files->first();
    if (const std::optional<QString> problem = patientDocumentProblem(file.bytes))
        throw PlainFailure(*problem);
    co_return PickedFile { file.bytes, file.name };
}

QString patientDocumentError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PlainFailure& failure) {
        return failure.message();
    } catch (const RequestFailure&) {
        const QString message = messageFromError(error);
        return message.isEmpty() ? QStringLiteral("Não foi possível ler o documento. Tente novamente.") : message;
    } catch (...) {
        return QStringLiteral("Não foi possível abrir o arquivo. Tente novamente.");
    }
}

} // namespace oravela
