#pragma once

#include "features/print_templates/models/print_template_layout.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

namespace oravela {

// The images a preview draws; a null image with `given` set draws its placeholder.
struct PreviewImage
{
    QImage image;
    bool given = false;
};

struct PrintPreviewImages
{
    PreviewImage logo;
    PreviewImage header;
    PreviewImage footer;
    PreviewImage watermark;
    // Height ÷ width of the loaded header and footer images.
    std::optional<double> headerRatio;
    std::optional<double> footerRatio;
};

// A block of the sheet a tap reveals, in widget pixels.
struct PreviewBlock
{
    QString section;
    QRectF rect;
};

// Lays one sheet out from a template (page size, margins, blocks top and bottom, the content in between)
// and draws it when given a painter; without one it only places the blocks.
class PreviewSheet
{
public:
    PreviewSheet(const PrintTemplateLayout& layout, const PrintPreviewImages& images, double availableWidth);

    // Page size in points, orientation applied.
    static QSizeF pageSize(const QString& paperSize, const QString& orientation);
    static double mm(double millimetres) { return millimetres * 72.0 / 25.4; }
    // Band heights in points before scaling.
    double headerBandHeight() const;
    double footerBandHeight() const;

    double scale() const { return m_s; }
    QSizeF sheetPixels() const { return m_page * m_s; }
    // Places the blocks with the sheet's top-left corner at `origin`, drawing them when `painter` is given.
    QList<PreviewBlock> run(QPointF origin, QPainter* painter);

private:
    bool on(const QString& key) const { return m_layout.options.value(key) == QJsonValue(true); }
    bool headerFlush() const;
    bool footerFlush() const;
    double bandHeight(bool header) const;
    QFont font(double size, int weight = 400) const;
    double textHeight(double size) const { return size * 1.4 * m_s; }
    double left() const { return mm(m_layout.marginLeft) * m_s; }
    double right() const { return m_page.width() * m_s - mm(m_layout.marginRight) * m_s; }
    void add(const QString& section, const QRectF& rect);
    void text(const QRectF& rect, const QString& text, double size, int weight = 400, int align = Qt::AlignLeft,
        QColor color = QColor(55, 55, 55));
    double bandImage(double y, bool header, bool atBottom);
    double clinicBlock(double y);
    double identification(double y);
    double identBox(double y, const QString& title, const QList<std::pair<QString, QString>>& narrow,
        const QList<std::pair<QString, QString>>& wide);
    double inlineIdentification(double y);
    void inlineFields(const QRectF& rect, const QList<std::pair<QString, QString>>& fields);
    double titleBlock(double y);
    double dateLine(double y);
    double validationHeight(bool footer) const;
    void validationRow(double y, bool footer);
    void bodyLines(double top, double bottom);
    double footerZone(double bottom);
    double endSignatureHeight() const;
    void contentEndSignature(double bottom);
    void watermark();
    void marginGuide();

    const PrintTemplateLayout& m_layout;
    const PrintPreviewImages& m_images;
    QSizeF m_page;
    double m_s = 1;
    QPointF m_origin;
    QPainter* m_painter = nullptr;
    QList<PreviewBlock> m_blocks;
};

} // namespace oravela
