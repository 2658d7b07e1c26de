#pragma once

#include "core/state/provider.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

namespace oravela {

// What a rendered icon depends on besides the text of its file.
struct RenderedIconKey
{
    QString name;
    QRgb argb = 0;
    int size = 0;
    qreal ratio = 1;

    bool operator==(const RenderedIconKey&) const = default;
};

size_t qHash(const RenderedIconKey& key, size_t seed = 0);

// Icons rendered in earlier runs, kept in a file so that a start draws its first frame without parsing and
// rendering each icon file again. Each icon is kept with the text of the file it was drawn from, and the file
// with the Qt version that drew them, so an edited icon or another Qt draws afresh. The file is safe to lose:
// one missing, unreadable or of another format reads as empty.
class RenderedIconStore
{
public:
    // Without a file: finds nothing and keeps nothing.
    RenderedIconStore() = default;
    explicit RenderedIconStore(QString path);
    // Saves when it kept something since it was read.
    ~RenderedIconStore();
    Q_DISABLE_COPY_MOVE(RenderedIconStore)

    // The icon's pixels when kept for this key and drawn from `source`; a null image otherwise.
    QImage find(const RenderedIconKey& key, const QByteArray& source) const;
    void keep(const RenderedIconKey& key, const QByteArray& source, const QImage& image);
    // Writes the icons asked for or kept since it was read when one was kept since then or since the last write;
    // false when that write failed.
    bool save();

private:
    // Pixels read from the file stay in its bytes until asked for. Only the icons a run asked for or drew are
    // written back, so the file holds what the last run showed and never grows past it.
    struct Entry
    {
        QImage image = {};
        qsizetype pixelsAt = -1;
        int side = 0;
        mutable bool used = false;
    };

    void load();
    bool read(const QByteArray& bytes);
    QImage imageOf(const Entry& entry) const;
    QStringList usedNames() const;
    QByteArray written() const;

    QString m_path;
    QByteArray m_file;
    QHash<QString, QByteArray> m_sources;
    QHash<RenderedIconKey, Entry> m_entries;
    bool m_changed = false;
};

extern const Provider<RenderedIconStore> renderedIconStoreProvider;

// The store of the current scope; null without one.
RenderedIconStore* currentRenderedIconStore();

} // namespace oravela
