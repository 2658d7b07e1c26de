/*
 * Declares the page widget, whose setters store their input and trigger a new layout, and whose
 * measures() and pageBreaks() report the result of the latest one.
 */
#pragma once

#include "features/documents/models/page_layout_measures.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

class PageBreakLayer;

// The page itself: bands, margins, the content and the break lines over the body.
class DocumentLayoutSheet : public QWidget
{
    Q_OBJECT

public:
    DocumentLayoutSheet(QWidget* content, std::optional<QJsonObject> printTemplate, int pageWidth, QWidget* parent);

    void setPrintTemplate(std::optional<QJsonObject> printTemplate);
    void setAvailableWidth(int width);
    const PageLayoutMeasures& measures() const { return m_measures; }
    QList<double> pageBreaks() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void paintBand(QPainter& painter, const PageBand& band, double top, const QString& placeholder) const;
    std::optional<double> ratioOf(const PageBand& band) const;
    void requestImage(const QUrl& url);

    std::optional<QJsonObject> m_template;
    int m_pageWidth;
    // Stays 0 until setAvailableWidth() is called, so the constructor's own layout runs with 0.
    int m_available = 0;
    PageLayoutMeasures m_measures;
    // Turns null if the content is destroyed elsewhere; the layout then goes on with a content
    // height of 0.
    QPointer<QWidget> m_content;
    PageBreakLayer* m_breaks = nullptr;
    // True while relayout() runs, to ignore calls caused by its own geometry changes.
    bool m_relayingOut = false;
};

} // namespace oravela
