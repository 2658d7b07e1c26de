/*
 * Builds the small menu under an image box and closes it with a word for the chosen action. Those
 * words are matched by the code that opened the panel, so both sides must change together.
 */
#include "core/widgets/files/image_upload_actions_panel.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

QPushButton* imageActionButton(const QString& label, QStringView icon, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(themedIcon(icon, color), label, parent);
    button->setProperty("variant", QStringLiteral("menuItem"));
    // The danger look follows from the colour passed in, so the button needs no separate flag.
    button->setProperty("danger", color == appColors().danger);
    button->setIconSize(QSize(20, 20));
    return button;
}

} // namespace

ImageUploadActionsPanel::ImageUploadActionsPanel(QWidget* anchor, bool offerCamera, bool offerRemove)
    : AppPopupPanel(anchor)
    , m_anchor(anchor)
{
    setObjectName(QStringLiteral("imageUploadActions"));
    // The margin leaves room for the shadow on each side, plus 4 pixels of padding above and below
    // the buttons.
    body()->setContentsMargins(shadow, shadow + 4, shadow, shadow + 4);
    const AppColorsExt& colors = appColors();
    if (offerCamera) {
        auto* camera = imageActionButton(QStringLiteral("Tirar foto"), u"photo_camera", colors.ink, this);
        connect(camera, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("camera")); });
        body()->addWidget(camera);
    }
    auto* gallery = imageActionButton(QStringLiteral("Escolher da galeria"), u"photo_library", colors.ink, this);
    connect(gallery, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("gallery")); });
    body()->addWidget(gallery);
    if (offerRemove) {
        auto* remove = imageActionButton(QStringLiteral("Remover imagem"), u"delete", colors.danger, this);
        connect(remove, &QPushButton::clicked, this, [this] { closeWith(QStringLiteral("remove")); });
        body()->addWidget(remove);
    }
}

void ImageUploadActionsPanel::showEvent(QShowEvent* event)
{
    const QPoint below = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + 4));
    adjustSize();
    // The surface excludes the shadow, which the size hint includes. With a shadow of 10, a hint
    // 220 wide leaves 200, and the minimum of 240 applies.
    placeSurface(QRect(below, QSize(std::max(240, sizeHint().width() - 2 * shadow), sizeHint().height() - 2 * shadow)));
    AppPopupPanel::showEvent(event);
}

} // namespace oravela

#include "moc_image_upload_actions_panel.cpp"
