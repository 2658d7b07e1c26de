#pragma once

#include <QWidget>

#include <optional>

namespace oravela {

// Says that the service has no file storage, so nothing can be uploaded. Shown only when the service
// answered that storage is unavailable; an unknown answer shows nothing.
class StorageUploadBanner : public QWidget
{
    Q_OBJECT

public:
    static inline const QString message = QStringLiteral(
        "Upload de arquivos indisponível — armazenamento S3 não configurado. Use URL externa ou contate o suporte.");

    explicit StorageUploadBanner(std::optional<bool> available, QWidget* parent = nullptr);

    void setAvailable(std::optional<bool> available);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
