/*
 * Shows a patient photo cropped to a circle and lets the user replace it from the camera or a
 * file. Both sources end in choose(), which keeps the picture, redraws and emits photoChanged. A
 * picture picked here is drawn in preference to the one at the stored address, which comes from
 * the shared image cache and may arrive later. redraw() derives the circle, the button text and
 * the remove badge from that state, so a change of state has to be followed by a call to it.
 */
#include "features/patients/form/patient_photo_picker.h"

#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/device/camera_devices.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/danger_menu_action.h"
#include "core/widgets/camera/camera_capture.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/notices/app_notice.h"

#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

// Paints onto a transparent square, so the corners outside the circle stay see-through. A null
// image gives the person outline instead of a picture.
QPixmap photoCircle(const QImage& image, int size, const QColor& background, const QColor& outline)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    // The half-pixel inset keeps the one-pixel outline drawn at the end inside the pixmap; on the
    // very edge, half of it would be cut off.
    circle.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    painter.fillPath(circle, background);
    if (!image.isNull()) {
        painter.setClipPath(circle);
        // Expanding fills the whole circle and leaves the overflow to the clip. With size 100, a
        // 300 × 200 image becomes 150 × 100 and is drawn from x = -25, which centres it.
        const QImage scaled = image.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawImage(QPoint((size - scaled.width()) / 2, (size - scaled.height()) / 2), scaled);
        // The clip has to go before the outline is drawn, or it would cut away the outer half of
        // that line.
        painter.setClipping(false);
    } else {
        // A simple person outline in place of a missing photo.
        painter.setPen(Qt::NoPen);
        painter.setBrush(outline);
        // At size 100 the unit is 40: a head of radius 12 centred at (50, 40) and shoulders 40
        // wide starting at y = 55.
        const double unit = size * 0.4;
        painter.drawEllipse(QPointF(size / 2.0, size * 0.4), unit * 0.3, unit * 0.3);
        // Qt counts pie angles in sixteenths of a degree, so 180 * 16 is a half turn from three
        // o'clock, which gives the upper half of the ellipse.
        painter.drawPie(QRectF(size / 2.0 - unit / 2, size * 0.55, unit, unit), 0, 180 * 16);
    }
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(circle);
    return pixmap;
}

} // namespace

// Builds both badges as children of the circle, so their positions are relative to it and they
// move with it. The last step is redraw(), because the picture, button text and badge visibility
// are set nowhere else.
PatientPhotoPicker::PatientPhotoPicker(int size, const QString& accessibleLabel, QWidget* parent)
    : QWidget(parent)
    , m_size(size)
    , m_circle(new QToolButton(this))
    , m_change(makeTextButton(QStringLiteral("Adicionar foto"), this))
    , m_remove(new QPushButton(m_circle))
    , m_camera(new QLabel(m_circle))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_circle->setObjectName(QStringLiteral("patientPhotoCircle"));
    m_circle->setFixedSize(size, size);
    m_circle->setIconSize(QSize(size, size));
    m_circle->setAutoRaise(true);
    m_circle->setCursor(Qt::PointingHandCursor);
    m_circle->setAccessibleName(accessibleLabel);
    m_circle->setToolTip(accessibleLabel);
    layout->addWidget(m_circle, 0, Qt::AlignHCenter);
    m_change->setObjectName(QStringLiteral("patientPhotoChange"));
    // The small red badge at the circle's top right.
    const int badge = std::max(20, int(size * 0.3));
    m_remove->setObjectName(QStringLiteral("patientPhotoRemove"));
    m_remove->setAccessibleName(QStringLiteral("Remover foto"));
    m_remove->setToolTip(QStringLiteral("Remover foto"));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setFixedSize(badge, badge);
    // Its close mark, like the camera's, is 0.16 of the circle.
    const int mark = int(std::lround(size * 0.16));
    m_remove->setIcon(appIcon(AppIconKind::close, Qt::white, mark));
    m_remove->setIconSize(QSize(mark, mark));
    // Without the application's button padding and minimums, which would stretch it past the circle's edge.
    m_remove->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: %2px; "
                                           "padding: 0; min-width: 0; min-height: 0; }")
                                .arg(appColors().danger.name())
                                .arg(badge / 2));
    m_remove->move(size - badge, 0);
    // The camera badge at the bottom right says the circle takes a new photo; clicks reach the circle.
    const int cameraBadge = int(std::lround(size * 0.3));
    m_camera->setObjectName(QStringLiteral("patientPhotoCameraBadge"));
    m_camera->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_camera->setFixedSize(cameraBadge, cameraBadge);
    m_camera->setAlignment(Qt::AlignCenter);
    m_camera->setPixmap(appIconPixmap(AppIconKind::camera, Qt::white, int(std::lround(size * 0.16))));
    m_camera->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: %2px; }")
                                .arg(currentAccent().primary.name())
                                .arg(cameraBadge / 2));
    m_camera->move(size - cameraBadge, size - cameraBadge);
    layout->addWidget(m_change, 0, Qt::AlignHCenter);
    connect(m_circle, &QToolButton::clicked, this, &PatientPhotoPicker::showSourceMenu);
    connect(m_change, &QPushButton::clicked, this, &PatientPhotoPicker::showSourceMenu);
    connect(m_remove, &QPushButton::clicked, this, &PatientPhotoPicker::remove);
    if (NetworkImageCache* cache = currentImageCache()) {
        // The cache announces every address it loads, so other pictures are filtered out here.
        // Using this widget as the context ends the connection when it is destroyed.
        connect(cache, &NetworkImageCache::imageReady, this, [this](const QUrl& url) {
            if (url == QUrl(m_photoUrl))
                redraw();
        });
    }
    redraw();
}

// The address is stored before the request, so imageReady already finds it to compare with. A
// picture picked earlier is kept and still wins in redraw(). An empty address requests nothing.
void PatientPhotoPicker::setPhotoUrl(const QString& url)
{
    m_photoUrl = url;
    if (NetworkImageCache* cache = currentImageCache(); cache && !url.isEmpty())
        cache->request(QUrl(url));
    redraw();
}

// Returns nothing when the bytes can't be decoded as an image, which pick() turns into a notice.
// Nothing of the widget is touched, so it can be called without one.
std::optional<PickedFile> PatientPhotoPicker::preparedPhoto(const QByteArray& bytes, const QString& fileName)
{
    QImage image;
    if (!image.loadFromData(bytes))
        return std::nullopt;
    // Only larger pictures are scaled, and the proportions stay: 2400 × 1600 becomes 1200 × 800,
    // while 800 × 600 keeps its size.
    if (image.width() > 1200 || image.height() > 1200)
        image = image.scaled(1200, 1200, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the image is brought to a format without an alpha channel
    // first.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 85);
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // The extension is replaced to match the new format: "ana.png" becomes "ana.jpg" and "ana"
    // becomes "ana.jpg". A dot in first place counts as part of the name, so ".ana" becomes
    // ".ana.jpg".
    return PickedFile { jpeg, (dot > 0 ? fileName.left(dot) : fileName) + QStringLiteral(".jpg") };
}

// Builds a fresh menu on each call, so the camera and removal entries follow the current state.
void PatientPhotoPicker::showSourceMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("patientPhotoSources"));
    // popup() returns at once, so the menu must outlive this method; it deletes itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The camera is offered while there is one; without it the pictures come from the files.
    if (cameraPresent()) {
        connect(menu->addAction(appIcon(AppIconKind::camera, appColors().inkSoft, 18), QStringLiteral("Tirar foto")),
            &QAction::triggered, this, &PatientPhotoPicker::takePhoto);
    }
    connect(menu->addAction(
                appIcon(AppIconKind::photoLibrary, appColors().inkSoft, 18), QStringLiteral("Escolher da galeria")),
        &QAction::triggered, this, &PatientPhotoPicker::pick);
    if (hasPhoto()) {
        auto* removal = new DangerMenuAction(appIconName(AppIconKind::trash), QStringLiteral("Remover foto"), menu);
        connect(removal, &QAction::triggered, this, &PatientPhotoPicker::remove);
        menu->addAction(removal);
    }
    // The menu opens under the text button even when the circle was clicked.
    menu->popup(m_change->mapToGlobal(QPoint(0, m_change->height())));
}

// The JPEG goes to choose() as it comes, without preparedPhoto(); the request carries the same
// 1200 and 85 used there. A cancelled capture stays silent, and any other result without a photo
// shows its failure text.
void PatientPhotoPicker::takePhoto()
{
    whileAlive(
        this, captureCameraPhoto(this, CameraShot { CameraSide::front, 1200, 85 }), [this](const CameraPhoto& photo) {
            if (photo.hasPhoto())
                choose(PickedFile { photo.jpeg, QStringLiteral("foto.jpg") });
            else if (photo.outcome != CameraPhoto::Outcome::cancelled)
                AppNotice::error(this, QStringLiteral("Erro ao selecionar foto: ") + photo.failure);
        });
}

void PatientPhotoPicker::pick()
{
    QCoro::Task<std::optional<QList<ChosenFile>>> task
        = readProvider(filePickerProvider)
              .pickFiles(this,
                  FilePickOptions { false,
                      { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                          QStringLiteral("gif") } });
    whileAlive(
        this, std::move(task),
        [this](const std::optional<QList<ChosenFile>>& files) {
            // No result and an empty list both end quietly, with no notice and the current photo
            // unchanged.
            if (!files || files->isEmpty())
                return;
            // The extension filter says nothing about the contents, so a text file renamed to .png
            // gets this far and is turned down by the decoding.
            const std::optional<PickedFile> photo = preparedPhoto(files->first().bytes, files->first().name);
            if (!photo) {
                AppNotice::error(this, QStringLiteral("Erro ao selecionar foto: o arquivo não é uma imagem."));
                return;
            }
            choose(*photo);
        },
        [this](std::exception_ptr error) {
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao selecionar foto"), error));
        });
}

// Decodes the bytes once and keeps the image, so later redraws don't repeat it. The state is
// complete before photoChanged goes out, so an owner that asks hasPhoto() in its slot gets the new
// answer.
void PatientPhotoPicker::choose(const PickedFile& photo)
{
    m_picked = photo;
    m_pickedImage.loadFromData(photo.bytes);
    redraw();
    Q_EMIT photoChanged(m_picked);
}

void PatientPhotoPicker::remove()
{
    m_picked.reset();
    m_pickedImage = QImage();
    redraw();
    Q_EMIT photoChanged(std::nullopt);
}

// Falls back from the picked image to the cached one and then to the outline. While a stored
// picture is still loading the outline shows, yet the button already says "Alterar foto", because
// hasPhoto() looks at the address and not at the loaded image.
void PatientPhotoPicker::redraw()
{
    QImage image = m_pickedImage;
    if (image.isNull() && !m_photoUrl.isEmpty()) {
        if (NetworkImageCache* cache = currentImageCache())
            image = cache->imageFor(QUrl(m_photoUrl)).value_or(QImage());
    }
    m_circle->setIcon(QIcon(photoCircle(
        image, m_size, palette().color(QPalette::AlternateBase), palette().color(QPalette::PlaceholderText))));
    m_change->setText(hasPhoto() ? QStringLiteral("Alterar foto") : QStringLiteral("Adicionar foto"));
    m_change->setIcon(themedIcon(hasPhoto() ? u"edit" : u"upload", currentAccent().primary));
    m_remove->setVisible(hasPhoto());
}

} // namespace oravela

#include "moc_patient_photo_picker.cpp"
