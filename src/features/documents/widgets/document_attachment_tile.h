#pragma once

#include <QJsonObject>
#include <QUrl>
#include <QWidget>

class QLabel;
class QToolButton;

namespace oravela {

class BusySpinner;
class ElidedLabel;

// The file the service holds for a template: its type icon (or the image itself), its name, and a tap that
// opens it in the system's application through the service's signed address.
class DocumentAttachmentTile : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentAttachmentTile(QWidget* parent = nullptr);

    void setStoredFile(const QJsonObject& storedFile);
    void open();
    bool isOpening() const { return m_opening; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void loadThumbnail();
    // Shows the picture at `address` once the image cache has it; a small ring turns over the type mark meanwhile.
    void showPicture(const QUrl& address);
    void setOpening(bool opening);

    QJsonObject m_file;
    bool m_opening = false;
    QLabel* m_thumbnail = nullptr;
    ElidedLabel* m_name = nullptr;
    QLabel* m_action = nullptr;
    BusySpinner* m_openingRing = nullptr;
    BusySpinner* m_pictureRing = nullptr;
    QUrl m_picture;
};

} // namespace oravela
