/*
 * Lays out and paints a template page as a fixed-size widget: header band, content inside the
 * margins, footer band, and break lines over the body. A new template, a new available width, an
 * arriving image, or a resize or layout request from the content leads to relayout(), which
 * computes the measures, places the children and fixes the sheet's size. paintEvent() and the
 * break layer then draw from the values stored there, so painting starts no layout.
 */
#include "features/documents/widgets/document_layout_sheet.h"

#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/openable_link.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace oravela {

// The dashed lines and page numbers over the body; clicks go through to the text.
class PageBreakLayer : public QWidget
{
public:
    explicit PageBreakLayer(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Both are written by relayout(): pageHeight is the body height of one page, bodyHeight the
    // extent of the whole body, which may span several pages.
    double pageHeight = 0;
    double bodyHeight = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QColor primary = currentAccent().primary;
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        // The first page gets no label, so the first break announces page 2.
        int page = 2;
        for (const double y : pageBreakOffsets(pageHeight, bodyHeight)) {
            painter.setPen(QPen(withOpacity(primary, 0.35), 1));
            // Dashes of 5 px with gaps of 5 px; the last is cut at the edge, so at width 93 the
            // dash from 90 ends at 93.
            for (int x = 0; x < width(); x += 10)
                painter.drawLine(QPointF(x, y), QPointF(std::min(x + 5, width()), y));
            painter.setPen(withOpacity(primary, 0.8));
            const QString label = QStringLiteral("Página %1").arg(page++);
            painter.drawText(QRectF(0, y + 2, width(), 16), Qt::AlignRight | Qt::AlignTop, label);
        }
    }
};

DocumentLayoutSheet::DocumentLayoutSheet(
    QWidget* content, std::optional<QJsonObject> printTemplate, int pageWidth, QWidget* parent)
    : QWidget(parent)
    , m_template(std::move(printTemplate))
    , m_pageWidth(pageWidth)
    , m_content(content)
{
    setObjectName(QStringLiteral("documentLayoutSheet"));
    m_breaks = new PageBreakLayer(this);
    if (m_content) {
        m_content->setParent(this);
        // Watching the content's events lets the sheet grow and shrink with it as it is edited.
        m_content->installEventFilter(this);
    }
    // The break lines are drawn above the text so an opaque editor does not hide them.
    m_breaks->raise();
    // A band's ratio is known only once its image has arrived, so the layout runs again then. The
    // signal's arguments are ignored: an image unrelated to the bands also causes a pass.
    connect(&readProvider(networkImageCacheProvider), &NetworkImageCache::imageReady, this, [this] { relayout(); });
    relayout();
}

void DocumentLayoutSheet::setPrintTemplate(std::optional<QJsonObject> printTemplate)
{
    m_template = std::move(printTemplate);
    relayout();
}

void DocumentLayoutSheet::setAvailableWidth(int width)
{
    if (width == m_available)
        return;
    m_available = width;
    relayout();
}

// Uses the same function and values as the break layer, so the offsets match the drawn lines. They
// count from the top of the body, not of the sheet.
QList<double> DocumentLayoutSheet::pageBreaks() const
{
    return pageBreakOffsets(m_breaks->pageHeight, m_breaks->bodyHeight);
}

bool DocumentLayoutSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_content && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        relayout();
    return QWidget::eventFilter(watched, event);
}

void DocumentLayoutSheet::requestImage(const QUrl& url)
{
    // Band images come only from the service or from https addresses.
    if (url.isValid() && openableLink(url.toString(QUrl::FullyEncoded)))
        readProvider(networkImageCacheProvider).request(url);
}

// Height over width, so an image of 1200 by 300 gives 0.25. A hidden band or an image that is not
// in the cache yet gives nullopt, and the width check prevents a division by zero.
std::optional<double> DocumentLayoutSheet::ratioOf(const PageBand& band) const
{
    if (!band.shown)
        return std::nullopt;
    const std::optional<QImage> image = readProvider(networkImageCacheProvider).imageFor(band.image);
    if (!image || image->isNull() || image->width() == 0)
        return std::nullopt;
    return double(image->height()) / image->width();
}

void DocumentLayoutSheet::relayout()
{
    // setGeometry() below resizes the content, whose Resize event comes back here through
    // eventFilter(); the flag ends that recursion.
    if (m_relayingOut)
        return;
    m_relayingOut = true;
    // The first pass has no ratios and serves to learn which images the bands use; the second adds
    // the ratios of those already cached.
    PageLayoutMeasures measures = PageLayoutMeasures::of(m_template, m_available, m_pageWidth);
    requestImage(measures.header.image);
    requestImage(measures.footer.image);
    m_measures = PageLayoutMeasures::of(
        m_template, m_available, m_pageWidth, ratioOf(measures.header), ratioOf(measures.footer));
    const PageLayoutMeasures& m = m_measures;
    const int bodyWidth = int(m.pageWidth - m.marginLeft - m.marginRight);
    int contentHeight = 0;
    if (m_content) {
        // Content whose height depends on its width, such as wrapped text, is asked at the exact
        // body width; other content gives its size hint.
        const int natural
            = m_content->hasHeightForWidth() ? m_content->heightForWidth(bodyWidth) : m_content->sizeHint().height();
        contentHeight = std::max(natural, m_content->minimumHeight());
    }
    // The body is at least one page tall: over a page body of 900, content of 1300 gives 1300,
    // while content of 400 still gives 900.
    const double bodyExtent = std::max(m.bodyHeight, double(contentHeight));
    // Rounded up so that a fractional extent does not cut the last pixel row: 900.4 becomes 901.
    const int bodyHeight = int(std::ceil(bodyExtent));
    const int bodyTop = int(m.header.height + m.marginTop);
    if (m_content)
        m_content->setGeometry(int(m.marginLeft), bodyTop, bodyWidth, bodyHeight);
    m_breaks->pageHeight = m.bodyHeight;
    m_breaks->bodyHeight = bodyExtent;
    m_breaks->setGeometry(int(m.marginLeft), bodyTop, bodyWidth, bodyHeight);
    setFixedSize(int(m.pageWidth), int(bodyTop + bodyHeight + m.marginBottom + m.footer.height));
    // Repaints even when the size stays the same, as a newly arrived image may change only what a
    // band shows.
    update();
    m_breaks->update();
    m_relayingOut = false;
}

void DocumentLayoutSheet::paintBand(
    QPainter& painter, const PageBand& band, double top, const QString& placeholder) const
{
    if (!band.shown)
        return;
    const QRectF box = band.box.translated(0, top);
    const std::optional<QImage> image = readProvider(networkImageCacheProvider).imageFor(band.image);
    if (image && !image->isNull()) {
        painter.drawImage(box, *image);
        return;
    }
    // Drawn while the cache has no image for the band, which includes an address that
    // requestImage() did not pass on.
    painter.fillRect(box, QColor(0xEE, 0xEE, 0xEE));
    QFont font = painter.font();
    font.setPointSize(11);
    painter.setFont(font);
    painter.setPen(QColor(0x75, 0x75, 0x75));
    painter.drawText(box, Qt::AlignCenter, placeholder);
}

void DocumentLayoutSheet::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(appColors().border);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    paintBand(painter, m_measures.header, 0, QStringLiteral("Cabeçalho do modelo"));
    // The offset comes from the sheet's real height, so the footer stays at the bottom when long
    // content stretches the body.
    paintBand(painter, m_measures.footer, height() - m_measures.footer.height, QStringLiteral("Rodapé do modelo"));
}

} // namespace oravela

#include "moc_document_layout_sheet.cpp"
