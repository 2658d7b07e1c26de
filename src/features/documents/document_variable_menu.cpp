/*
 * Two buttons open the same variable panel and write the picked key as a placeholder, one through
 * a rich text controller and the other into a plain text field. Both wait for the panel's answer
 * and look at their target only then. The target is held by QPointer, so one destroyed while the
 * panel was open reads as null and nothing is inserted.
 */
#include "features/documents/document_variable_menu.h"

#include "core/async/while_alive.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/app_colors.h"
#include "core/widgets/fields/text_insertion.h"
#include "core/widgets/foundation/app_icons.h"
#include "features/documents/models/rich_text_insertion.h"
#include "features/documents/widgets/variable_panel.h"

#include <QPlainTextEdit>

namespace oravela {

namespace {

QString variablePlaceholder(const QString& key) { return QStringLiteral("{{") + key + QStringLiteral("}}"); }

} // namespace

DocumentVariableMenu::DocumentVariableMenu(
    RichTextController* controller, std::optional<VariableValues> values, bool disableEmpty, QWidget* parent)
    : QPushButton(QStringLiteral("Inserir Variável"), parent)
    , m_controller(controller)
    , m_values(std::move(values))
    , m_disableEmpty(disableEmpty)
{
    setObjectName(QStringLiteral("documentVariableMenu"));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setIcon(appIcon(AppIconKind::add, appColors().ink, 18));
    connect(this, &QPushButton::clicked, this, &DocumentVariableMenu::open);
}

void DocumentVariableMenu::open()
{
    // The controller is read when the answer arrives, so a setController call made while the panel
    // is open decides where the placeholder goes.
    whileAlive(this, VariablePanel::pick(this, m_values, m_disableEmpty), [this](std::optional<QString> key) {
        if (key && m_controller)
            insertInto(*m_controller, *key);
    });
}

void DocumentVariableMenu::insertInto(RichTextController& controller, const QString& key)
{
    const TextSelection selection = controller.selection();
    if (!selection.isValid()) {
        insertPlainTextAt(controller, documentInsertionEnd(controller), 0, variablePlaceholder(key));
        return;
    }
    // Base 3 and extent 8 replace five characters at 3; base 8 and extent 3 would give -5, which
    // the clamp turns into a plain insertion at 8.
    insertPlainTextAt(
        controller, selection.base, std::max(selection.extent - selection.base, 0), variablePlaceholder(key));
}

TextVariableButton::TextVariableButton(
    QPlainTextEdit* field, std::optional<VariableValues> values, const QString& label, QWidget* parent)
    : QPushButton(label, parent)
    , m_field(field)
    , m_values(std::move(values))
{
    setObjectName(QStringLiteral("textVariableButton"));
    setProperty("variant", QStringLiteral("text"));
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setIcon(appIcon(AppIconKind::add, appColors().ink, 18));
    connect(this, &QPushButton::clicked, this, &TextVariableButton::open);
    trackCursorPlacement(field);
}

void TextVariableButton::open()
{
    // This button has no disableEmpty setting of its own and passes true each time.
    whileAlive(this, VariablePanel::pick(this, m_values, true), [this](std::optional<QString> key) {
        if (key && m_field)
            insertAtCursor(m_field, variablePlaceholder(*key));
    });
}

} // namespace oravela

#include "moc_document_variable_menu.cpp"
