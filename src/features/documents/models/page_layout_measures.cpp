/*
 * Turns a print template's settings into page measures in pixels, then works out where a long body
 * breaks into pages. The of() builder takes the paper size and the drawn width, derives one scale
 * from them, and passes margins and image bands through that scale. What the bands and margins
 * leave over becomes the body height, which pageBreakOffsets can take as its step. Settings that
 * are absent or of the wrong type fall back to defaults, so a template without a record still
 * gives a full page.
 */
#include "features/documents/models/page_layout_measures.h"

#include "core/json/json_read.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace oravela {

namespace {

constexpr double layoutHeaderCapMm = 90;
constexpr double layoutFooterCapMm = 45;

QSizeF paperOf(const QJsonObject& printTemplate)
{
    // Sizes are in points, 72 to the inch. An absent or unknown size keeps 595 x 842, and
    // landscape swaps the two sides.
    const QString size = readText(printTemplate, u"paper_size").toLower();
    QSizeF paper(595, 842);
    if (size == u"a3")
        paper = QSizeF(842, 1191);
    else if (size == u"a5")
        paper = QSizeF(420, 595);
    if (readText(printTemplate, u"orientation") == u"landscape")
        paper.transpose();
    return paper;
}

double wholeMillimetres(const QJsonObject& printTemplate, QStringView key)
{
    // A number is rounded, so 12.5 gives 13; a margin stored as text counts as absent and gives
    // 20.
    const QJsonValue value = printTemplate.value(key);
    return value.isDouble() ? std::round(value.toDouble()) : 20.0;
}

double clampedPercent(const QJsonObject& options, const QString& key, double low, double high, double fallback)
{
    // The fallback replaces a value that is not a number, while a number out of range is pulled to
    // the nearest bound: 5 in 10..100 gives 10.
    const QJsonValue value = options.value(key);
    return std::clamp(value.isDouble() ? value.toDouble() : fallback, low, high);
}

// The band as the template builder lays it: a kept ratio follows the image (capped), otherwise a share of
// a base height; a full band spans the page edge to edge, any other sits between the margins.
PageBand bandOf(const QJsonObject& options, const QString& side, const PageLayoutMeasures& page,
    std::optional<double> ratio, double basePoints, double capMm)
{
    PageBand band;
    const QString url = readText(options, QString(side + QStringLiteral("_image_url"))).trimmed();
    // The flag must be a JSON true; a text or a number hides the band. A hidden band has height 0,
    // so the body gains its space.
    if (options.value(QString(QStringLiteral("show_") + side + QStringLiteral("_image"))) != QJsonValue(true)
        || url.isEmpty())
        return band;
    band.shown = true;
    band.image = QUrl(url);
    const bool full = readText(options, QString(side + QStringLiteral("_image_align"))) == u"full";
    const double widthShare = clampedPercent(options, side + QStringLiteral("_image_width_pct"), 10, 100, 100) / 100;
    const double inner = page.pageWidth - page.marginLeft - page.marginRight;
    const double width = full ? page.pageWidth : inner * widthShare;
    const bool keepRatio = options.value(QString(side + QStringLiteral("_image_keep_ratio"))).toBool();
    // Without a loaded image's ratio the base height applies even when the ratio is to be kept, so
    // the height can change once the ratio is known. A 500 px wide band with ratio 0.2 is 100 px
    // tall.
    if (keepRatio && ratio && *ratio > 0)
        band.height = std::min(width * *ratio, page.mm(capMm));
    else
        band.height = basePoints * clampedPercent(options, side + QStringLiteral("_image_height_pct"), 20, 200, 100)
            / 100 * page.scale;
    // Maps 0..100 to -1..1, with 50 in the centre. With 500 px between the margins and a 200 px
    // band, 75 gives 0.5 and a shift of 300 * 1.5 / 2 = 225 px from the left margin.
    const double offset = clampedPercent(options, side + QStringLiteral("_image_offset_x"), 0, 100, 50) / 50 - 1;
    const double x = full ? 0 : page.marginLeft + (inner - width) * (offset + 1) / 2;
    band.box = QRectF(x, 0, width, band.height);
    return band;
}

} // namespace

PageLayoutMeasures PageLayoutMeasures::of(const std::optional<QJsonObject>& printTemplate, int availableWidth,
    int maxWidth, std::optional<double> headerRatio, std::optional<double> footerRatio)
{
    const QJsonObject record = printTemplate.value_or(QJsonObject());
    PageLayoutMeasures page;
    page.paperPoints = paperOf(record);
    page.pageWidth = availableWidth > 0 ? std::min(availableWidth, maxWidth) : maxWidth;
    // The scale must be set before the margins, since mm() multiplies by it, and the margins
    // before the bands, since bandOf reads them.
    page.scale = page.pageWidth / page.paperPoints.width();
    page.pageHeight = page.paperPoints.height() * page.scale;
    page.marginTop = page.mm(wholeMillimetres(record, u"margin_top"));
    page.marginBottom = page.mm(wholeMillimetres(record, u"margin_bottom"));
    page.marginLeft = page.mm(wholeMillimetres(record, u"margin_left"));
    page.marginRight = page.mm(wholeMillimetres(record, u"margin_right"));
    const QJsonValue options = record.value(u"options");
    const QJsonObject optionMap = options.isObject() ? options.toObject() : QJsonObject();
    page.header = bandOf(optionMap, QStringLiteral("header"), page, headerRatio, 60, layoutHeaderCapMm);
    page.footer = bandOf(optionMap, QStringLiteral("footer"), page, footerRatio, 40, layoutFooterCapMm);
    // At scale 1 with default margins and bands of 60 and 40, 842 - 100 - 113.4 leaves about
    // 628.6. The floor keeps the height positive when bands and margins use up the page.
    page.bodyHeight = std::max(
        page.pageHeight - page.header.height - page.footer.height - page.marginTop - page.marginBottom, 120.0);
    return page;
}

QList<double> pageBreakOffsets(double pageBodyHeight, double height)
{
    QList<double> offsets;
    // A step of zero would never reach the height in the loop below.
    if (pageBodyHeight <= 0)
        return offsets;
    // The comparison is strict, so a body that ends exactly on a page boundary gets no break
    // there: 600 and 1800 give 600 and 1200.
    for (int k = 1; k * pageBodyHeight < height; ++k)
        offsets.append(k * pageBodyHeight);
    return offsets;
}

} // namespace oravela
