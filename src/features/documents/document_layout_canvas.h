#pragma once

#include "features/documents/models/page_layout_measures.h"

#include <QJsonObject>
#include <QPointer>
#include <QScrollArea>

#include <optional>

namespace oravela {

class DocumentLayoutSheet;

// A document editor shown as it will print: a white page of the print template's paper, its header and
// footer images as bands, its margins around the text, and dashed lines with the page number where the
// text runs onto the next page. It only draws; the text and the template stay as they are.
class DocumentLayoutCanvas : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int defaultPageWidth = 780;

    // `content` (ownership taken) sits inside the margins; `printTemplate` is the document's print
    // template record, none for an A4 page with 20 mm margins.
    DocumentLayoutCanvas(QWidget* content, std::optional<QJsonObject> printTemplate, int pageWidth = defaultPageWidth,
        QWidget* parent = nullptr);

    void setPrintTemplate(std::optional<QJsonObject> printTemplate);
    const PageLayoutMeasures& measures() const;
    // The "Página n" lines drawn now.
    QList<double> pageBreaks() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    DocumentLayoutSheet* m_sheet = nullptr;
};

} // namespace oravela
