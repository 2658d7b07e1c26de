#pragma once

#include "core/rich_text/delta.h"
#include "core/rich_text/html_to_delta.h"
#include "core/rich_text/rich_text_controller.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>

namespace oravela {

// How the program stores, reads back and converts its rich texts (notes, documents, prescriptions,
// templates, tasks, comments, stamps). A rich field is stored as a text key with the document's plain
// text ("body") and a delta key with its operations ("body_delta"); some fields hold only HTML. Readers
// prefer the delta, then HTML, then plain text, and never fail: what cannot be read falls back to the
// next form, down to an empty document.
//
// Only static functions. The editor widget derives from this class, so screens call them through the
// editor's name (RichTextEditor::controllerFromContent(…)) as well as through this one.
class RichTextContent
{
public:
    // The stored content a controller is built from; both optional.
    struct StoredContent
    {
        // JSON text of a delta (a list of operations or an object with "ops").
        QString deltaJson;
        // The stored text: HTML or plain text.
        QString plainText;
    };

    // Reading stored content.
    static std::optional<QJsonArray> opsFromDeltaJson(const QJsonValue& value);
    static std::optional<QJsonArray> opsFromStoredText(const QString& text);
    static QString plainTextFromStored(const QJsonValue& value, const QString& text);
    static std::optional<QString> htmlFromDeltaJson(const QJsonValue& value);
    static bool looksLikeHtml(const QString& text);
    static std::unique_ptr<RichTextController> controllerFromContent(const StoredContent& content);
    static Delta documentFromHtmlOrText(const QString& text);
    static std::unique_ptr<RichTextController> controllerFromHtmlOrText(const QString& text);
    static std::optional<QJsonArray> opsFromAiMarkdown(const QString& text);
    static HtmlToDelta htmlToDelta();

    // Writing and inspecting a controller.
    static bool isEmptyController(const RichTextController& controller);
    static QString plainTextFromController(const RichTextController& controller);
    static QString htmlFromController(const RichTextController& controller);
    static std::optional<QString> htmlOrNullFromController(const RichTextController& controller);
    static QString deltaJsonFromController(const RichTextController& controller);
    static QString whatsappFromController(const RichTextController& controller);
    static void appendTemplateOps(RichTextController& controller, const QJsonArray& ops);
    static void disposeController(RichTextController& controller);
    static int deltaLength(const Delta& delta);

protected:
    RichTextContent() = default;
};

} // namespace oravela
