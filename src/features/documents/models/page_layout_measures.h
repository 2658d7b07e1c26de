#pragma once

#include <QJsonObject>
#include <QRectF>
#include <QSizeF>
#include <QUrl>

#include <optional>

namespace oravela {

// A header or footer image band of a print template, in pixels of the drawn page.
struct PageBand
{
    bool shown = false;
    QUrl image;
    // Inside the page: the whole width for a full band, else its share of the space between the margins.
    QRectF box;
    double height = 0;
};

// A print template laid out on a page of a given width: the same rules as the print template builder's
// sheet and the service's PDF, so the canvas breaks pages where the printed document does.
struct PageLayoutMeasures
{
    QSizeF paperPoints;
    double scale = 1;
    double pageWidth = 0;
    double pageHeight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    double marginLeft = 0;
    double marginRight = 0;
    PageBand header;
    PageBand footer;
    // Text height of one page: the page less both bands and both margins, at least 120.
    double bodyHeight = 0;

    // `availableWidth` 0 means unbounded; ratios are the loaded band images' height / width.
    static PageLayoutMeasures of(const std::optional<QJsonObject>& printTemplate, int availableWidth, int maxWidth,
        std::optional<double> headerRatio = std::nullopt, std::optional<double> footerRatio = std::nullopt);

    // Millimetres on the page, in pixels.
    double mm(double millimetres) const { return millimetres * 72.0 / 25.4 * scale; }
};

// The page-break lines of a body `height` pixels tall: one at every whole page height inside it.
QList<double> pageBreakOffsets(double pageBodyHeight, double height);

} // namespace oravela
