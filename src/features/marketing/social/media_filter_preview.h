#pragma once

#include "features/marketing/models/color_matrix.h"

#include <QImage>
#include <QWidget>

namespace oravela {

// The cropped picture through the current colour matrix, redrawn on every change. It filters a small copy
// of the picture, so a slider move costs a few thousand pixels, never the full picture.
class MediaFilterPreview : public QWidget
{
    Q_OBJECT

public:
    explicit MediaFilterPreview(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void setMatrix(const ColorMatrix& matrix);
    // What is drawn (the small copy filtered).
    const QImage& shown() const { return m_filtered; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_small;
    QImage m_filtered;
    ColorMatrix m_matrix = identityColorMatrix();
};

} // namespace oravela
