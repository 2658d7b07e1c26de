#pragma once

#include <QImage>
#include <QJsonObject>
#include <QPoint>
#include <QWidget>

namespace oravela {

class AppIconButton;

// One media item of the post form, 96 × 96: a video's camera tile, a picture uploaded in this form from
// its bytes, or any other picture from its address (through the image cache). A cross removes it, two
// arrows move it one place, and it can be dragged onto another tile's place.
class SocialMediaTile : public QWidget
{
    Q_OBJECT

public:
    static inline const QString dragFormat = QStringLiteral("application/x-oravela-media-row");

    SocialMediaTile(int row, const QJsonObject& item, const QByteArray& uploaded, QWidget* parent = nullptr);

    int row() const { return m_row; }
    void setMovable(bool earlier, bool later);

Q_SIGNALS:
    void removeRequested(int row);
    void moveRequested(int row, int to);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int m_row;
    bool m_video;
    QImage m_picture;
    QPoint m_pressAt;
    AppIconButton* m_earlier = nullptr;
    AppIconButton* m_later = nullptr;
};

} // namespace oravela
