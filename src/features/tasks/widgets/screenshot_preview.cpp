/*
 * Shows a PNG under a caption, with two text buttons that do no work of their own: their clicks go
 * out as editRequested and removeRequested. setPng decodes the bytes into m_picture at full size,
 * and renderPicture derives the label's pixmap from it. Each resize scales again from m_picture,
 * so quality is not lost over repeated resizes.
 */
#include "features/tasks/widgets/screenshot_preview.h"

#include "core/widgets/buttons/app_buttons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int maxPictureHeight = 220;

} // namespace

ScreenshotPreview::ScreenshotPreview(QWidget* parent)
    : QWidget(parent)
    , m_image(new QLabel)
    , m_edit(makeTextButton(QStringLiteral("Editar desenho")))
    , m_remove(makeTextButton(QStringLiteral("Remover")))
{
    setObjectName(QStringLiteral("screenshotPreview"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("Captura de tela"));
    caption->setTextFormat(Qt::PlainText);
    caption->setProperty("textRole", QStringLiteral("label"));
    column->addWidget(caption);
    m_image->setObjectName(QStringLiteral("screenshotPreviewImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setFixedHeight(maxPictureHeight);
    // With an ignored width the pixmap's own size does not hold the row open; otherwise a wide
    // picture would stop the widget from shrinking.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_image);
    auto* actions = new QHBoxLayout;
    actions->addWidget(m_edit);
    actions->addWidget(m_remove);
    actions->addStretch();
    column->addLayout(actions);
    connect(m_edit, &QPushButton::clicked, this, &ScreenshotPreview::editRequested);
    connect(m_remove, &QPushButton::clicked, this, &ScreenshotPreview::removeRequested);
}

void ScreenshotPreview::setPng(const QByteArray& png)
{
    // Empty or undecodable bytes leave m_picture null, and renderPicture then clears the label.
    m_picture.loadFromData(png, "PNG");
    renderPicture();
}

void ScreenshotPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderPicture();
}

void ScreenshotPreview::renderPicture()
{
    if (m_picture.isNull()) {
        m_image->clear();
        return;
    }
    // The box keeps its height; the picture fits inside it whole, whatever the row's width.
    const QSize room(std::max(1, m_image->width()), maxPictureHeight);
    // A 1920x1080 picture in a 400 px wide label becomes 391x220. At a pixel ratio of 2 the pixmap
    // holds 782x440 pixels and still takes up 391x220.
    const QSize logical = m_picture.size().scaled(room, Qt::KeepAspectRatio);
    QPixmap shown = m_picture.scaled(logical * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    shown.setDevicePixelRatio(devicePixelRatioF());
    m_image->setPixmap(shown);
}

} // namespace oravela

#include "moc_screenshot_preview.cpp"
