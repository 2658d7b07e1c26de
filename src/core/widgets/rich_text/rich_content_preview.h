#pragma once

#include "core/rich_text/delta.h"

#include <QJsonValue>
#include <QString>
#include <QWidget>

#include <optional>

namespace oravela {

class DeltaTextDocument;
class RichTextEmbedObject;

// A stored rich text shown read-only: in full, drawn exactly as the editor draws the same delta, or
// compactly (a maximum number of lines) as one flattened text for list rows and cards. No text widget
// is made per preview, so hundreds fit in a list. Stored HTML passes through the same reader and
// sanitiser as the editor's, so no markup of a record reaches the screen unchecked.
class RichContentPreview : public QWidget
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static std::optional<Delta> documentOf(const QString& body, const QJsonValue& delta);
    void layoutForWidth(int width) const;

    std::optional<int> m_maxLines;
    QString m_inlineText;
    DeltaTextDocument* m_document = nullptr;
    RichTextEmbedObject* m_embeds = nullptr;
};

// The delta's colours made readable on a dark theme, by the rules of stripInlineColors.
Delta darkThemeDelta(const Delta& document);

} // namespace oravela
