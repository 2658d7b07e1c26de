#pragma once

#include <QUrl>
#include <QWidget>

namespace oravela {

// A punch's selfie across the whole width, cropped to cover its band with rounded corners. It says when the
// image cannot be loaded, so that the dialog can put its text in place.
class PunchSelfieImage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int bandHeight = 220;

    explicit PunchSelfieImage(const QUrl& url, QWidget* parent = nullptr);

    // Whether the image is drawn.
    bool showsImage() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void failed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void settle();
    QImage currentImage() const;

    QUrl m_url;
};

} // namespace oravela
