#pragma once

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

// The photos of an entry as thumbnails; a click opens them large in the image viewer. Their addresses
// are asked once, one photo after the other; a photo whose address fails is left out.
class RecordPhotoStrip : public QWidget
{
    Q_OBJECT

public:
    explicit RecordPhotoStrip(QStringList storedFileIds, QWidget* parent = nullptr);

    bool hasLoaded() const { return m_loaded; }
    const QList<QUrl>& addresses() const { return m_addresses; }

private:
    static QCoro::Task<> load(QPointer<RecordPhotoStrip> self, QStringList storedFileIds);
    void showPhotos();
    void openAt(int index);

    QList<QUrl> m_addresses;
    bool m_loaded = false;
};

} // namespace oravela
