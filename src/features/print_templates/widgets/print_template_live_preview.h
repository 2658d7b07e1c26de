#pragma once

#include "features/print_templates/widgets/preview_sheet.h"

#include <QWidget>

namespace oravela {

// One sheet laid out by the template being edited, with sample content; a tap on a block tells its
// section. Redrawn from the builder's values on every change.
class PrintTemplateLivePreview : public QWidget
{
    Q_OBJECT

public:
    explicit PrintTemplateLivePreview(QWidget* parent = nullptr);

    void setInputs(const PrintTemplateLayout& layout, const PrintPreviewImages& images);
    // The sheet's size and the blocks, for the width the preview has now.
    QSizeF sheetPixels() const;
    QList<PreviewBlock> blocks() const;
    // The section of the block at `point`, empty outside every block.
    QString sectionAt(QPointF point) const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void sectionTapped(const QString& section);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF origin() const;

    PrintTemplateLayout m_layout;
    PrintPreviewImages m_images;
};

} // namespace oravela
