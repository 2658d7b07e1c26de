#pragma once

#include <QWidget>

namespace oravela {

class OriginHighlight;

// The layer over the whole window that draws an opened task origin's marks, scaled from the capture's
// canvas to the window, under a light veil with "Marcação da tarefa — toque para fechar". It is shown only
// while the origin has marks to draw, takes every click meanwhile, and a click anywhere (or Escape) puts the
// marks away.
// The application mounts it above the capture boundary, so the marks never end up in a later capture.
class OriginHighlightOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit OriginHighlightOverlay(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void render();
    void coverParent();

    OriginHighlight& m_holder;
};

} // namespace oravela
