/*
 * Keeps a paste's HTML aside until the pasted text proves which content it belongs to.
 * htmlForPaste reads the system clipboard and stores HTML and plain text as a pair; consumeFor
 * takes the pair out and compares texts. The free functions reach the same capture through its
 * provider, so the install at start-up governs later pastes.
 */
#include "core/widgets/foundation/clipboard_html_capture.h"

#include "core/state/provider_scope.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <utility>

namespace oravela {

namespace {

const QMimeData* clipboardData()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

std::optional<QString> systemHtml()
{
    const QMimeData* data = clipboardData();
    if (!data || !data->hasHtml())
        return std::nullopt;
    return data->html();
}

std::optional<QString> systemPlainText()
{
    const QMimeData* data = clipboardData();
    if (!data || !data->hasText())
        return std::nullopt;
    return data->text();
}

QString normalizedBreaks(QString text)
{
    // CRLF is replaced first: "a\r\nb" becomes "a\nb", while replacing lone CRs first would leave
    // two breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
}

} // namespace

std::optional<QString> ClipboardHtmlCapture::htmlForPaste()
{
    if (!m_installed)
        return systemHtml();
    const std::optional<QString> html = systemHtml();
    const std::optional<QString> plainText = systemPlainText();
    if (html && !html->trimmed().isEmpty() && plainText) {
        m_html = html;
        m_plainText = plainText;
    }
    return std::nullopt;
}

std::optional<QString> ClipboardHtmlCapture::consumeFor(const QString& pastedText)
{
    // Both halves are taken out before any check, so a mismatch empties the capture too, and
    // asking twice for the same text gives none the second time.
    const std::optional<QString> html = std::exchange(m_html, std::nullopt);
    const std::optional<QString> plainText = std::exchange(m_plainText, std::nullopt);
    if (!html || !plainText || normalizedBreaks(*plainText) != normalizedBreaks(pastedText))
        return std::nullopt;
    return html;
}

const Provider<ClipboardHtmlCapture> clipboardHtmlCaptureProvider { "clipboardHtmlCaptureProvider",
    [](ProviderScope&) { return std::make_unique<ClipboardHtmlCapture>(); } };

void installNativeClipboardCapture() { readProvider(clipboardHtmlCaptureProvider).install(); }

std::optional<QString> consumeCapturedHtmlFor(const QString& pastedText)
{
    return readProvider(clipboardHtmlCaptureProvider).consumeFor(pastedText);
}

} // namespace oravela
