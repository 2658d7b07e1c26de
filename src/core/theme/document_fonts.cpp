/*
 * Registers the shipped font files on demand and lets documents keep using the office family
 * names. ensure looks the name up in the table, reuses files already loaded under another name or
 * reads the four styles, then records the result in m_loaded, which later calls check first.
 */
#include "core/theme/document_fonts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>

#include <algorithm>

namespace oravela {

namespace {

Q_LOGGING_CATEGORY(documentFontsLog, "oravela.fonts")

} // namespace

DocumentFonts::DocumentFonts(QString folder)
    : m_folder(std::move(folder))
{
}

// One static list serves all callers, so iterators taken from separate calls in ensure belong
// together.
const QList<DocumentFonts::Family>& DocumentFonts::table()
{
    static const QList<Family> families { { QStringLiteral("Arial"), QStringLiteral("liberation/LiberationSans") },
        { QStringLiteral("Helvetica"), QStringLiteral("liberation/LiberationSans") },
        { QStringLiteral("Times New Roman"), QStringLiteral("liberation/LiberationSerif") },
        { QStringLiteral("Courier New"), QStringLiteral("liberation/LiberationMono") },
        { QStringLiteral("Calibri"), QStringLiteral("carlito/Carlito") } };
    return families;
}

QStringList DocumentFonts::families()
{
    QStringList names;
    for (const Family& family : table())
        names.append(family.name);
    return names;
}

QStringList DocumentFonts::styleFiles(const QString& base)
{
    QStringList files;
    // For "carlito/Carlito" the first entry is "carlito/Carlito-Regular.ttf".
    for (const QStringView style : { u"Regular", u"Italic", u"Bold", u"BoldItalic" })
        files.append(base + u'-' + style + QStringLiteral(".ttf"));
    return files;
}

bool DocumentFonts::ensure(const QString& family)
{
    if (m_loaded.contains(family))
        return true;
    const auto entry
        = std::find_if(table().cbegin(), table().cend(), [&family](const Family& row) { return row.name == family; });
    if (family.isEmpty() || entry == table().cend())
        return false;
    // Arial and Helvetica share their files: the second only needs its substitution.
    for (const Family& row : table()) {
        // With Arial loaded, a call for Helvetica finds the same base here and returns without
        // touching a file.
        if (row.base == entry->base && m_loaded.contains(row.name)) {
            const QString loadedFamily = m_loaded.value(row.name);
            // A substitution is needed only where the face calls itself something else than the
            // requested name.
            if (loadedFamily != family)
                QFont::insertSubstitution(family, loadedFamily);
            m_loaded.insert(family, loadedFamily);
            return true;
        }
    }
    // Counts attempts, not files, and failed ones too: a failure is not remembered in m_loaded, so
    // the next call reads again.
    ++m_reads[family];
    QString loadedFamily;
    for (const QString& file : styleFiles(entry->base)) {
        QFile font(m_folder + u'/' + file);
        if (!font.open(QIODevice::ReadOnly)) {
            qCInfo(documentFontsLog) << "document font family missing:" << family << "(" << file << ")";
            return false;
        }
        const int id = QFontDatabase::addApplicationFontFromData(font.readAll());
        // A rejected font has the id -1 and yields no family names.
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (id < 0 || names.isEmpty()) {
            qCInfo(documentFontsLog) << "document font unreadable:" << file;
            return false;
        }
        loadedFamily = names.first();
    }
    if (loadedFamily != family)
        QFont::insertSubstitution(family, loadedFamily);
    // Recorded only after all four styles loaded, so isLoaded never reports a partial family.
    m_loaded.insert(family, loadedFamily);
    return true;
}

void DocumentFonts::ensureAll()
{
    // The answer is ignored so that one missing family does not stop the rest.
    for (const QString& family : families())
        ensure(family);
}

const Provider<DocumentFonts> documentFontsProvider { "documentFontsProvider",
    [](ProviderScope&) {
        return std::make_unique<DocumentFonts>(QCoreApplication::applicationDirPath() + QStringLiteral("/data/fonts"));
    } };

} // namespace oravela
