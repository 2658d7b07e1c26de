/*
 * Keeps rendered icon pixels between runs in one file. The constructor loads that file whole and
 * indexes it: an entry from disk holds just an offset into m_file, from which imageOf copies the
 * pixels when find asks for them. Fresh images come in through keep, which marks the store
 * changed; save, also run by the destructor, then writes a new file from the entries marked used.
 * Each icon's source text is held once per name, so an edited icon invalidates all its sizes and
 * colours together.
 */
#include "core/widgets/foundation/rendered_icon_store.h"

#include "core/state/provider_scope.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <cstring>

namespace oravela {

// Made without a path, so find misses, keep returns at once and save reports success without
// touching the disk.
const Provider<RenderedIconStore> renderedIconStoreProvider { "renderedIconStoreProvider",
    [](ProviderScope&) { return std::make_unique<RenderedIconStore>(); } };

namespace {

constexpr quint32 storeMagic = 0x4F524943; // "ORIC"
// Changes whenever the registry draws an icon differently, so pixels of the older drawing are not read back.
constexpr quint32 storeFormat = 1;
// Bounds the entries in memory and, on reading, both counts in the file, so a damaged count cannot
// start a huge loop.
constexpr qsizetype keptIcons = 1024;
// On reading, limits the logical size and the rendered side alike: size 600 at ratio 2 passes the
// first test, but its side of 1200 is refused.
constexpr int largestSide = 1024;
constexpr qreal largestRatio = 16;
constexpr QImage::Format pixelFormat = QImage::Format_ARGB32_Premultiplied;

QDataStream::Version streamVersion() { return QDataStream::Qt_6_0; }

// Side in physical pixels: size 24 at ratio 1.5 gives 36, while size 1 at ratio 0.25 rounds to 0.
int sideOf(const RenderedIconKey& key) { return qRound(key.size * key.ratio); }

} // namespace

size_t qHash(const RenderedIconKey& key, size_t seed)
{
    return qHashMulti(seed, key.name, key.argb, key.size, key.ratio);
}

RenderedIconStore::RenderedIconStore(QString path)
    : m_path(std::move(path))
{
    load();
}

RenderedIconStore::~RenderedIconStore() { save(); }

QImage RenderedIconStore::find(const RenderedIconKey& key, const QByteArray& source) const
{
    const auto drawnFrom = m_sources.constFind(key.name);
    if (drawnFrom == m_sources.cend() || *drawnFrom != source)
        return {};
    const auto found = m_entries.constFind(key);
    if (found == m_entries.cend())
        return {};
    // Decides what the next write includes, but leaves m_changed alone: a run that only looks
    // icons up does not rewrite the file.
    found->used = true;
    return imageOf(*found);
}

void RenderedIconStore::keep(const RenderedIconKey& key, const QByteArray& source, const QImage& image)
{
    if (m_path.isEmpty() || image.isNull() || image.width() != sideOf(key) || image.height() != sideOf(key))
        return;
    QByteArray& drawnFrom = m_sources[key.name];
    if (drawnFrom != source) {
        // Pixels drawn from the older text of this file are of no use any more.
        m_entries.removeIf([&key](const auto& entry) { return entry.key().name == key.name; });
        drawnFrom = source;
    }
    // When full, new keys are turned away, while a key already held can still be replaced.
    if (m_entries.size() >= keptIcons && !m_entries.contains(key))
        return;
    m_entries.insert(key, Entry { .image = image.convertToFormat(pixelFormat), .side = sideOf(key), .used = true });
    m_changed = true;
}

bool RenderedIconStore::save()
{
    if (!m_changed || m_path.isEmpty())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile replaces the target only in commit, so a failed write leaves the previous file
    // whole. m_changed then stays true and a later save tries again.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(written()) < 0 || !file.commit())
        return false;
    m_changed = false;
    return true;
}

void RenderedIconStore::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_file = file.readAll();
    // The entries point into m_file, so it must stay unchanged after a successful read. A failed
    // read may already have added names and entries, hence the full clearing.
    if (!read(m_file)) {
        m_sources.clear();
        m_entries.clear();
        m_file.clear();
    }
}

// The file: a header, each icon file's name and text, then each rendered icon by its file's place in that list,
// its colour, size and ratio, and its pixels row after row.
bool RenderedIconStore::read(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(streamVersion());
    quint32 magic = 0;
    quint32 format = 0;
    QString drawnBy;
    quint32 names = 0;
    in >> magic >> format >> drawnBy >> names;
    if (in.status() != QDataStream::Ok || magic != storeMagic || format != storeFormat
        || drawnBy != QLatin1StringView(qVersion()) || names > keptIcons)
        return false;
    QStringList order;
    for (quint32 index = 0; index < names; ++index) {
        QString name;
        QByteArray source;
        in >> name >> source;
        order.append(name);
        m_sources.insert(name, source);
    }
    quint32 icons = 0;
    in >> icons;
    // A stream error sticks, so this one test also covers the names read in the loop above.
    if (in.status() != QDataStream::Ok || icons > keptIcons)
        return false;
    for (quint32 index = 0; index < icons; ++index) {
        quint32 nameAt = 0;
        RenderedIconKey key;
        in >> nameAt >> key.argb >> key.size >> key.ratio;
        // Written the other way round, so that a ratio that is not a number is refused too.
        const bool drawable = key.size > 0 && key.size <= largestSide && key.ratio > 0 && key.ratio <= largestRatio;
        if (in.status() != QDataStream::Ok || nameAt >= names || !drawable)
            return false;
        key.name = order.at(nameAt);
        const int side = sideOf(key);
        // Fits an int even before side is checked: side is at most 1024 * 16 = 16384, and 16384 *
        // 16384 * 4 is 2^30.
        const int length = side * side * 4;
        const qsizetype at = in.device()->pos();
        if (side <= 0 || side > largestSide || in.skipRawData(length) != length)
            return false;
        m_entries.insert(key, Entry { .pixelsAt = at, .side = side });
    }
    return in.status() == QDataStream::Ok && in.atEnd();
}

QImage RenderedIconStore::imageOf(const Entry& entry) const
{
    if (entry.pixelsAt < 0)
        return entry.image;
    QImage image(entry.side, entry.side, pixelFormat);
    // Matches the packing in written(): rows without gaps, in the machine's own byte order. For
    // side 36 a row takes 144 bytes, so row 2 starts 288 bytes after pixelsAt.
    const qsizetype row = qsizetype(entry.side) * 4;
    for (int y = 0; y < entry.side; ++y)
        std::memcpy(image.scanLine(y), m_file.constData() + entry.pixelsAt + y * row, row);
    return image;
}

QStringList RenderedIconStore::usedNames() const
{
    QStringList names;
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        if (entry->used && !names.contains(entry.key().name))
            names.append(entry.key().name);
    }
    return names;
}

QByteArray RenderedIconStore::written() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion());
    const QStringList names = usedNames();
    QHash<QString, quint32> places;
    // Numbers the names 0, 1, 2 in list order, which is how read() finds them again.
    for (const QString& name : names)
        places.insert(name, quint32(places.size()));
    const auto used = std::ranges::count_if(m_entries, [](const Entry& entry) { return entry.used; });
    out << storeMagic << storeFormat << QString::fromLatin1(qVersion()) << quint32(names.size());
    for (const QString& name : std::as_const(names))
        out << name << m_sources.value(name);
    out << quint32(used);
    for (auto entry = m_entries.cbegin(); entry != m_entries.cend(); ++entry) {
        if (!entry->used)
            continue;
        const RenderedIconKey& key = entry.key();
        out << places.value(key.name) << key.argb << key.size << key.ratio;
        const QImage image = imageOf(entry.value());
        for (int y = 0; y < image.height(); ++y)
            out.writeRawData(reinterpret_cast<const char*>(image.constScanLine(y)), int(image.width() * 4));
    }
    return bytes;
}

RenderedIconStore* currentRenderedIconStore()
{
    if (!ProviderScope::hasCurrent())
        return nullptr;
    return &readProvider(renderedIconStoreProvider);
}

} // namespace oravela
