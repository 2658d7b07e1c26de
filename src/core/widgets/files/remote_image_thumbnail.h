#pragma once

#include <QAbstractButton>
#include <QUrl>

namespace oravela {

// A square thumbnail of a service image, cropped to fill its square with rounded corners; a picture icon while
// it loads, a broken-picture one when it failed. Addresses other than https or the service's own are not fetched.
class RemoteImageThumbnail : public QAbstractButton
{
    Q_OBJECT

public:
    RemoteImageThumbnail(const QUrl& url, int size, QWidget* parent = nullptr);

    const QUrl& url() const { return m_url; }
    // Whether the image is drawn.
    bool showsImage() const;
    // Whether the image could not be had (a failed fetch, or an address that is never fetched).
    bool loadFailed() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage currentImage() const;

    QUrl m_url;
    int m_size;
    bool m_allowed;
};

} // namespace oravela
