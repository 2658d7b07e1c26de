/*
 * Registers itself as Qt's handler for the listed URL schemes and keeps the addresses in order of
 * arrival, repeats included, until destroyed. Other schemes are not intercepted.
 */
#include "swallowed_links.h"

#include <QDesktopServices>

namespace oravela::grabs {

namespace {

const QStringList& swallowedSchemes()
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
        QStringLiteral("mailto"), QStringLiteral("tel"), QStringLiteral("whatsapp") };
    return schemes;
}

} // namespace

SwallowedLinks::SwallowedLinks(QObject* parent)
    : QObject(parent)
{
    // Qt calls the slot by this name, so renaming take() means changing the string too.
    for (const QString& scheme : swallowedSchemes())
        QDesktopServices::setUrlHandler(scheme, this, "take");
}

SwallowedLinks::~SwallowedLinks()
{
    for (const QString& scheme : swallowedSchemes())
        QDesktopServices::unsetUrlHandler(scheme);
}

void SwallowedLinks::take(const QUrl& url) { m_taken.append(url); }

} // namespace oravela::grabs

#include "moc_swallowed_links.cpp"
