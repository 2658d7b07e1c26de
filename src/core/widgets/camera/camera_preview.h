#pragma once

#include <QImage>
#include <QWidget>

namespace oravela {

// The camera's picture in the capture dialog, drawn whole on a dark ground; until a picture comes, a line
// saying what is awaited.
class CameraPreview final : public QWidget
{
    Q_OBJECT

public:
    explicit CameraPreview(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void setWaitingText(const QString& text);
    const QImage& picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QString m_waiting;
};

} // namespace oravela
