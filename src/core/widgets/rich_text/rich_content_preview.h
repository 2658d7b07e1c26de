#pragma once

#include "core/rich_text/delta.h"
#include "core/widgets/foundation/text_selection_target.h"

#include <QJsonValue>
#include <QString>
#include <QTextCursor>
#include <QWidget>

#include <optional>

namespace oravela {

class DeltaTextDocument;
class RichTextEmbedObject;

// A stored rich text shown read-only: in full, drawn exactly as the editor draws the same delta, or
// compactly (a maximum number of lines) as one flattened text for list rows and cards. No text widget
// is made per preview, so hundreds fit in a list. Stored HTML passes through the same reader and
// sanitiser as the editor's, so no markup of a record reaches the screen unchecked. Inside a selection area
// the full form's text can be selected with the mouse.
class RichContentPreview : public QWidget, public TextSelectionTarget
{
    Q_OBJECT

public:
    // body: the stored text (HTML or plain); delta: the stored delta (a decoded list, or its JSON text).
    RichContentPreview(
        const QString& body, const QJsonValue& delta, std::optional<int> maxLines = {}, QWidget* parent = nullptr);

    static QString htmlToPlainText(const QString& html);
    static QString stripInlineColors(const QString& html);

    // The compact form's text; empty in the full form.
    const QString& inlineText() const { return m_inlineText; }
    // The full form's document (an empty document when nothing is shown).
    const DeltaTextDocument* document() const { return m_document; }
    bool isEmpty() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return { 0, heightForWidth(width()) }; }

    bool startSelectionAt(QPoint at) override;
    void selectWordAt(QPoint at) override;
    void selectAllText() override;
    QString selectedText() const override;
    void clearSelection() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static std::optional<Delta> documentOf(const QString& body, const QJsonValue& delta);
    void layoutForWidth(int width) const;
    std::optional<int> positionAt(QPoint at) const;

    std::optional<int> m_maxLines;
    QString m_inlineText;
    DeltaTextDocument* m_document = nullptr;
    RichTextEmbedObject* m_embeds = nullptr;
    QTextCursor m_selection;
    // A drag selection goes on: the moves extend it and the release ends it.
    bool m_selecting = false;
};

// The delta's colours made readable on a dark theme, by the rules of stripInlineColors.
Delta darkThemeDelta(const Delta& document);

} // namespace oravela
