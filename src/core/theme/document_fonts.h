#pragma once

#include "core/state/provider.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace oravela {

// The office families documents are written in (Arial, Times New Roman, Calibri, …), drawn with the
// metric-compatible free fonts shipped beside the program (data/fonts, copied from the system's font
// packages by the build). Each family is registered once, under its own name as a substitute for the
// loaded face; a family whose files are missing is reported and draws in the default font.
class DocumentFonts
{
public:
    struct Family
    {
        QString name;
        // Relative to the font folder, without "-Style.ttf".
        QString base;
    };

    explicit DocumentFonts(QString folder);

    static const QList<Family>& table();
    static QStringList families();
    static QStringList styleFiles(const QString& base);

    // Registers the family's four files; true when it is ready (now or before). A family outside the
    // table, or an empty name, does nothing and answers false.
    bool ensure(const QString& family);
    void ensureAll();
    bool isLoaded(const QString& family) const { return m_loaded.contains(family); }
    // How many times files were read, per family (a second ensure reads nothing).
    int reads(const QString& family) const { return m_reads.value(family); }

private:
    QString m_folder;
    QHash<QString, QString> m_loaded;
    QHash<QString, int> m_reads;
};

// The fonts of data/fonts beside the program.
extern const Provider<DocumentFonts> documentFontsProvider;

} // namespace oravela
