/*
 * Shows one sheet scaled to the widget's width and turns pointer positions into section names. No
 * placed block is cached: painting, hit testing and height requests each build a new PreviewSheet
 * from the stored layout, images and a width, so a tap is tested against the same placement that
 * was drawn.
 */
#include "features/print_templates/widgets/print_template_live_preview.h"

#include <QMouseEvent>
#include <QPainter>

namespace oravela {

PrintTemplateLivePreview::PrintTemplateLivePreview(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("printTemplateLivePreview"));
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PrintTemplateLivePreview::setInputs(const PrintTemplateLayout& layout, const PrintPreviewImages& images)
{
    m_layout = layout;
    m_images = images;
    // Another paper size or orientation changes the height needed for the same width, so the
    // parent layout has to ask again.
    updateGeometry();
    update();
}

QSizeF PrintTemplateLivePreview::sheetPixels() const { return PreviewSheet(m_layout, m_images, width()).sheetPixels(); }

int PrintTemplateLivePreview::heightForWidth(int width) const
{
    // The extra 32 pixels are the 16 that origin() leaves above the sheet and 16 more below it.
    return qCeil(PreviewSheet(m_layout, m_images, width).sheetPixels().height()) + 32;
}

QPointF PrintTemplateLivePreview::origin() const { return QPointF((width() - sheetPixels().width()) / 2.0, 16); }

QList<PreviewBlock> PrintTemplateLivePreview::blocks() const
{
    PreviewSheet sheet(m_layout, m_images, width());
    return sheet.run(origin(), nullptr);
}

QString PrintTemplateLivePreview::sectionAt(QPointF point) const
{
    const QList<PreviewBlock> all = blocks();
    // Later blocks lie over the body they sit in.
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->rect.contains(point))
            return it->section;
    }
    return {};
}

void PrintTemplateLivePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PreviewSheet sheet(m_layout, m_images, width());
    sheet.run(origin(), &painter);
}

void PrintTemplateLivePreview::mouseMoveEvent(QMouseEvent* event)
{
    setCursor(sectionAt(event->position()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void PrintTemplateLivePreview::mouseReleaseEvent(QMouseEvent* event)
{
    const QString section = sectionAt(event->position());
    if (event->button() == Qt::LeftButton && !section.isEmpty())
        Q_EMIT sectionTapped(section);
}

} // namespace oravela

#include "moc_print_template_live_preview.cpp"
