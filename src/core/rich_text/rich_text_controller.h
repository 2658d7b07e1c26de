#pragma once

#include "core/rich_text/delta.h"

#include <QObject>

#include <functional>
#include <optional>

namespace oravela {

// A selection in document positions; a negative end means there is none.
struct TextSelection
{
    int base = 0;
    int extent = 0;

    static TextSelection collapsed(int offset) { return { offset, offset }; }
    bool isValid() const { return base >= 0 && extent >= 0; }
    bool isCollapsed() const { return base == extent; }
    int start() const { return std::min(base, extent); }
    int end() const { return std::max(base, extent); }
    bool operator==(const TextSelection& other) const = default;
};

// The editing state of one rich-text document: the document (always ending with a line break), the
// selection, a read-only flag and a hook that may refuse or take over text replacements. The screen that
// shows an editor owns its controller; an editor view only works on it. Widget-free, so screens, rules
// and tests can build and read documents without an editor on screen.
class RichTextController : public QObject
{
    Q_OBJECT

public:
    // Answers true to let the replacement happen, false when it must not (or was carried out already).
    using ReplaceTextHook = std::function<bool(int index, int length, const QJsonValue& data)>;

    explicit RichTextController(const Delta& document = {}, QObject* parent = nullptr);
    ~RichTextController() override;

    const Delta& document() const { return m_document; }
    // Positions in the document, final line break included.
    int length() const { return m_length; }
    // The document's text, U+FFFC for each embed.
    QString plainText() const { return m_document.plainText(); }

    TextSelection selection() const { return m_selection; }
    void setSelection(TextSelection selection);

    bool isReadOnly() const { return m_readOnly; }
    // Editors over the controller follow it: a read-only controller takes no typing.
    void setReadOnly(bool readOnly);

    // Applies a change to the document and places the selection (clamped to the new document).
    void compose(const Delta& change, TextSelection selection);
    // Replaces [index, index + length) by `data` (a text, an embed map, or nothing) unless the hook
    // refuses; answers whether the controller carried it out.
    bool replaceText(int index, int length, const QJsonValue& data, std::optional<TextSelection> selection = {});

    void setReplaceTextHook(ReplaceTextHook hook) { m_replaceTextHook = std::move(hook); }
    const ReplaceTextHook& replaceTextHook() const { return m_replaceTextHook; }

    // Ends the controller's working life: no more changes and no more signals. The owner deletes it.
    void dispose();
    bool isDisposed() const { return m_disposed; }

signals:
    // The change just composed into the document (before documentChanged), for views that mirror it.
    void changeComposed(const Delta& change);
    void documentChanged();
    void selectionChanged();
    void readOnlyChanged();

private:
    TextSelection clamped(TextSelection selection) const;

    Delta m_document;
    int m_length = 1;
    TextSelection m_selection;
    bool m_readOnly = false;
    bool m_disposed = false;
    ReplaceTextHook m_replaceTextHook;
};

} // namespace oravela
