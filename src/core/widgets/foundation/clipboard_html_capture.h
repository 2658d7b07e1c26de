#pragma once

#include "core/state/provider.h"

#include <QString>

#include <optional>

namespace oravela {

// The clipboard seam of the rich-text editor. Its paste asks for the clipboard's HTML first; once the
// capture is installed, that request keeps the HTML together with the clipboard's plain text and answers
// none, so the editor pastes the plain text and then swaps it for the rich content through
// consumeCapturedHtmlFor, after checking that the kept HTML belongs to that text. Nothing kept is logged
// or sent anywhere: a copied text may hold a password.
class ClipboardHtmlCapture
{
public:
    // A second call changes nothing.
    void install() { m_installed = true; }
    bool isInstalled() const { return m_installed; }

    // The editor's request for the clipboard's HTML: the system clipboard's HTML before the capture is
    // installed; afterwards always none, the HTML being kept when it is not blank and plain text exists.
    std::optional<QString> htmlForPaste();

    // The kept HTML when its plain text equals `pastedText` (line breaks compared as LF); whatever the
    // answer, nothing stays kept.
    std::optional<QString> consumeFor(const QString& pastedText);

private:
    bool m_installed = false;
    // Set and emptied together.
    std::optional<QString> m_html;
    std::optional<QString> m_plainText;
};

extern const Provider<ClipboardHtmlCapture> clipboardHtmlCaptureProvider;

// The current scope's capture: the start-up installs it once; the editor's paste consumes it.
void installNativeClipboardCapture();
std::optional<QString> consumeCapturedHtmlFor(const QString& pastedText);

} // namespace oravela
