/*
 * Shows the form's photos of one moment as removable thumbnails, with a button that only asks for
 * a new photo through addRequested(). The photos of both moments share one list in ExecutionForm,
 * and the thumbnails keep indices into that whole list. Whatever changes the list must therefore
 * call showPhotos() afterwards. Clicking an image opens a viewer limited to the same moment.
 */
#include "features/execution/widgets/execution_photos_section.h"

#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/execution/widgets/execution_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The image's side in pixels. The frame is 6 larger each way, 70 by 70, so the 22-pixel remove
// mark at x = 48, y = 0 covers a 16 by 16 corner of the image and sticks out above and to its
// right.
constexpr int photoSide = 64;

} // namespace

ExecutionPhotosSection::ExecutionPhotosSection(ExecutionForm& form, QString moment, QWidget* parent)
    : QWidget(parent)
    , m_form(form)
    , m_moment(std::move(moment))
    , m_add(makeTextButton(QStringLiteral("Adicionar foto"), this))
    , m_row(new QWidget(this))
    // Each thumbnail's frame holds 6 more on its right for the remove mark: the photos stand 8 apart.
    , m_thumbnails(new FlowLayout(m_row, 2, 2))
{
    setObjectName(QStringLiteral("executionPhotos-") + m_moment);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(
        executionLabel(m_moment == u"before" ? QStringLiteral("Fotos (antes)") : QStringLiteral("Fotos (depois)"),
            QStringLiteral("subtitle"), this));
    auto* info = new QLabel(this);
    info->setTextFormat(Qt::PlainText);
    info->setPixmap(iconPixmap(u"info", palette().color(QPalette::PlaceholderText), 16));
    info->setToolTip(QStringLiteral("As fotos ficam na pasta \"Fotos de procedimento\" da aba Fotos do paciente."));
    header->addWidget(info);
    header->addStretch(1);
    m_add->setIcon(themedIcon(u"add_photo_alternate", currentAccent().primary));
    m_busy = new BusyButtonIcon(m_add, currentAccent().primary);
    connect(m_add, &QPushButton::clicked, this, &ExecutionPhotosSection::addRequested);
    header->addWidget(m_add);
    layout->addLayout(header);
    layout->addWidget(m_row);
    showPhotos();
}

// Disabling the button keeps a second upload from being requested by a click during the first.
void ExecutionPhotosSection::setUploading(bool uploading)
{
    m_add->setEnabled(!uploading);
    m_busy->setBusy(uploading);
}

// The busy icon is what holds the state, so this answers whatever setUploading() last set.
bool ExecutionPhotosSection::isUploading() const { return m_busy->isBusy(); }

void ExecutionPhotosSection::showPhotos()
{
    // A thumbnail's own remove button may be the one asking: it goes once its click has returned.
    while (QLayoutItem* item = m_thumbnails->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    int shown = 0;
    // The index runs over both moments: for before, after, before, the "before" section passes 0
    // and 2.
    for (int index = 0; index < m_form.photos.size(); ++index)
        if (readText(m_form.photos[index], u"moment") == m_moment) {
            m_thumbnails->addWidget(thumbnail(m_form.photos[index], index));
            ++shown;
        }
    // An empty row is hidden so that it takes no space under the header.
    m_row->setVisible(shown > 0);
}

// The index captured by the click handlers is valid only until the photo list changes, after which
// showPhotos() has to build the thumbnails again.
QWidget* ExecutionPhotosSection::thumbnail(const QJsonObject& photo, int index)
{
    auto* frame = new QWidget(m_row);
    frame->setFixedSize(photoSide + 6, photoSide + 6);
    frame->setObjectName(QStringLiteral("executionPhoto-") + readText(photo, u"file_id"));
    auto* image = new RemoteImageThumbnail(QUrl(readText(photo, u"url")), photoSide, frame);
    image->setGeometry(0, 6, photoSide, photoSide);
    image->setToolTip(QStringLiteral("Ver foto"));
    connect(image, &QAbstractButton::clicked, this, [this, index] { showLarge(index); });
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover foto"), frame, 14, 22);
    remove->setIconName(QStringLiteral("cancel"));
    remove->move(photoSide + 6 - 22, 0);
    const QString fileId = readText(photo, u"file_id");
    connect(remove, &QAbstractButton::clicked, this, [this, index, fileId] {
        // The position alone isn't enough: if an earlier photo was removed before this thumbnail
        // was rebuilt, the same index may hold another one. The file id has to match as well
        // before anything is taken out of the form.
        if (index < m_form.photos.size() && readText(m_form.photos[index], u"file_id") == fileId)
            m_form.photos.removeAt(index);
        emit removed();
    });
    return frame;
}

// Translates the index in the form's list into a position among this moment's photos. With before,
// after, before and formIndex 2, the viewer gets two items and opens at position 1. If the index
// matches none of them, it opens at the first.
void ExecutionPhotosSection::showLarge(int formIndex)
{
    const QString title = m_moment == u"before" ? QStringLiteral("Foto (antes)") : QStringLiteral("Foto (depois)");
    QList<ImageViewerItem> items;
    int current = 0;
    for (int index = 0; index < m_form.photos.size(); ++index) {
        const QJsonObject& photo = m_form.photos[index];
        if (readText(photo, u"moment") != m_moment)
            continue;
        // Read before the append, when the size is still the position this photo is about to take.
        if (index == formIndex)
            current = int(items.size());
        items.append({ title, QUrl(readText(photo, u"url")), {} });
    }
    if (!items.isEmpty())
        showImageViewer(this, items, current);
}

} // namespace oravela
