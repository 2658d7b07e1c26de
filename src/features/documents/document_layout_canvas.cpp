/*
 * Puts a content widget on a drawn sheet inside a vertically scrolling area. The scroll area
 * supplies the surroundings and tells the sheet how much width there is; template changes,
 * measures and page breaks are passed straight through to the sheet, which holds that state.
 */
#include "features/documents/document_layout_canvas.h"

#include "features/documents/widgets/document_layout_sheet.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

DocumentLayoutCanvas::DocumentLayoutCanvas(
    QWidget* content, std::optional<QJsonObject> printTemplate, int pageWidth, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("documentLayoutCanvas"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 12, 0, 12);
    m_sheet = new DocumentLayoutSheet(content, std::move(printTemplate), pageWidth, holder);
    auto* shadow = new QGraphicsDropShadowEffect(m_sheet);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 36));
    m_sheet->setGraphicsEffect(shadow);
    column->addWidget(m_sheet, 0, Qt::AlignHCenter | Qt::AlignTop);
    column->addStretch();
    setWidget(holder);
    viewport()->setAutoFillBackground(false);
    // setWidget() switches the holder's background fill on, so this has to come after it for the
    // surroundings to show through.
    holder->setAutoFillBackground(false);
}

void DocumentLayoutCanvas::setPrintTemplate(std::optional<QJsonObject> printTemplate)
{
    m_sheet->setPrintTemplate(std::move(printTemplate));
}

const PageLayoutMeasures& DocumentLayoutCanvas::measures() const { return m_sheet->measures(); }

QList<double> DocumentLayoutCanvas::pageBreaks() const { return m_sheet->pageBreaks(); }

void DocumentLayoutCanvas::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Read after the base class has handled the resize; the viewport's width leaves out a vertical
    // scroll bar that takes up space.
    m_sheet->setAvailableWidth(viewport()->width());
}

} // namespace oravela

#include "moc_document_layout_canvas.cpp"
