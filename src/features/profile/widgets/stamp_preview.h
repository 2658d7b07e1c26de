#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;

namespace oravela {

// The stamp image in a white box 96 high, scaled to fit whole inside it (a stamp is never cropped); when
// the image cannot be loaded the box says so instead.
class StampPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxHeight = 96;

    explicit StampPreview(const QUrl& address, QWidget* parent = nullptr);

    // Whether the image is drawn, and whether it is known not to load.
    bool showsImage() const;
    bool isUnreadable() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage currentImage() const;
    void refresh();

    QUrl m_address;
    bool m_fetchable;
    QLabel* m_unreadable;
};

} // namespace oravela
