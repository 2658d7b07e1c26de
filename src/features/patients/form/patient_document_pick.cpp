#include "features/patients/form/patient_document_pick.h"

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/files/safe_file_picker.h"

#include <stdexcept>

namespace oravela {

std::optional<QString> patientDocumentProblem(const QByteArray& bytes)
{
    if (bytes.size() > patientDocumentMaxBytes)
        return QStringLiteral("O arquivo deve ter até 10 MB.");
    if (bytes.isEmpty())
        return QStringLiteral("O arquivo está vazio. Escolha outro arquivo.");
    return std::nullopt;
}

namespace {

// A document photographed whole: the rear camera, the picture as large as it comes, for the reading.
QCoro::Task<std::optional<PickedFile>> photographPatientDocument(QWidget* context)
{
    QCoro::Task<CameraPhoto> capture = captureCameraPhoto(context, CameraShot { CameraSide::rear, 0, 85 });
    const CameraPhoto photo = co_await std::move(capture);
    if (photo.outcome == CameraPhoto::Outcome::cancelled)
        co_return std::nullopt;
    if (!photo.hasPhoto())
        throw std::runtime_error(photo.failure.toStdString());
    co_return PickedFile { photo.jpeg, QStringLiteral("documento.jpg") };
}

} // namespace

QCoro::Task<std::optional<PickedFile>> pickPatientDocument(QWidget* context, bool camera)
{
    if (camera) {
        QCoro::Task<std::optional<PickedFile>> taking = photographPatientDocument(context);
        const std::optional<PickedFile> photo = co_await std::move(taking);
        if (photo) {
            if (const std::optional<QString> problem = patientDocumentProblem(photo->bytes))
                throw PlainFailure(*problem);
        }
        co_return photo;
    }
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
        // The service's own message, else the transport's text by kind and status, this sentence for a
        // client error without a message.
        return messageFromError(error, QStringLiteral("Não foi possível ler o documento. Tente novamente."));
    } catch (...) {
        return QStringLiteral("Não foi possível abrir o arquivo. Tente novamente.");
    }
}

} // namespace oravela
