#pragma once

#include "core/json/json_read.h"
#include "features/execution/models/execution_form.h"

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

// What differs between the "Triagem" and "Evolução" pages.
struct ExecutionNoteKind
{
    QString ExecutionTexts::*text;
    QString hint;
    QString historyKey;
    QString templatePlaceholder;
    JsonList templates;
};

// One clinical note of the visit: templates appended to it, and the same note from earlier visits, which
// can be repeated into it. Nothing the program inserts ever replaces what was typed.
class ExecutionNotesTab final : public QWidget
{
    Q_OBJECT

public:
    ExecutionNotesTab(ExecutionForm& form, ExecutionNoteKind kind, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }
    // Shows the form's text again (a restored draft).
    void showText();
    // The templates offered, after the user created one.
    void setTemplates(JsonList templates);
    int templateCount() const { return int(m_kind.templates.size()); }
    // Offers "Copiar para os outros" (several services executed together).
    void offerCopy();

    // A section placed under the note (its photos).
    void addSection(QWidget* section);

    // Replaces the note with `text` (copied from another service of the visit).
    void replaceText(const QString& text);

Q_SIGNALS:
    void edited();
    void manageTemplatesRequested();
    void copyRequested(QString text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTemplates();
    void fitEditor();
    QWidget* buildHistory();
    void append(const QString& text);

    ExecutionForm& m_form;
    ExecutionNoteKind m_kind;
    QWidget* m_templates;
    QPlainTextEdit* m_editor;
    QPushButton* m_copy = nullptr;
    int m_sections = 0;
};

// `incoming` after what the note holds and a blank line; the note unchanged when nothing comes in.
QString appendedNote(const QString& current, const QString& incoming);
// Earlier visits split into the same service and the others, each in the order given.
std::pair<JsonList, JsonList> splitHistoryBySameService(const JsonList& entries, const QString& procedureName);
// "dd/MM/yy" of a date or instant from the service, read without moving it; other text unchanged.
QString executionShortDate(const QJsonValue& value);

} // namespace oravela
