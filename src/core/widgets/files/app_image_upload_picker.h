#pragma once

#include "core/api/api_request.h"

#include <QImage>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

struct ImageUploadSettings
{
    // The image already stored on the service, drawn while no file is selected.
    QString storedUrl;
    // A file the caller picked earlier and has not uploaded yet.
    std::optional<PickedFile> callerFile;
    QString placeholder; // "Nenhuma logo"
    QString accessibleLabel; // "Logo da clínica. Toque para alterar."
    int height = 120;
    // Whether "Remover imagem" is offered for the stored image. A form that cannot delete the stored image
    // offers removal only for a file picked here (removing it shows the stored image again).
    bool storedRemovable = true;
    // Whether "Tirar foto" is offered (while the computer has a camera).
    bool camera = false;
};

// A box for choosing one image that the caller uploads: it previews the selected file, else the stored
// image, else a placeholder, and a click offers taking a photo (when asked for), choosing a file and
// removing the image. A chosen file
// must really be an image (judged by its bytes, not its name) and at most 20 MB; a larger picture is
// scaled down to fit 2000 × 2000.
class AppImageUploadPicker : public QWidget
{
    Q_OBJECT

public:
    enum class Preview { file, stored, placeholder };

    static constexpr qint64 maxFileBytes = 20 * 1024 * 1024;
    static constexpr int maxSide = 2000;

    explicit AppImageUploadPicker(ImageUploadSettings settings, QWidget* parent = nullptr);

    void setStoredUrl(const QString& url);
    void setCallerFile(const std::optional<PickedFile>& file);
    // The file picked here, else the caller's.
    std::optional<PickedFile> selectedFile() const;
    bool hasImage() const;
    // Whether the actions offer "Remover imagem" now.
    bool offersRemoval() const;
    Preview preview() const;

    // Offers the actions under the box (what a click does).
    QCoro::Task<> openActions();

    // Why these bytes cannot be taken as an image, or nothing.
    static std::optional<QString> refusalFor(const QByteArray& bytes);
    // The file as it is uploaded: unchanged when it fits, else scaled down and encoded again.
    static PickedFile fittedImage(const PickedFile& file);

Q_SIGNALS:
    // A file was picked, or the image removed (nullopt).
    void imageSelected(const std::optional<PickedFile>& file);
    // After imageSelected(nullopt) on removal.
    void imageRemoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<> pickImage();
    QCoro::Task<> takePhoto();
    void choose(const PickedFile& file);
    void removeImage();
    void updateImage();
    void updateAffordance();
    void drawPlaceholder(QPainter& painter, const QRect& area) const;

    ImageUploadSettings m_settings;
    std::optional<PickedFile> m_picked;
    QImage m_image;
    bool m_busy = false;
};

} // namespace oravela
