/*
 * Supplies the parts that term editors share: the variable menu, the signature button, the font
 * size button and the loading of stored content. Both insertion controls go through
 * DocumentVariableMenu::insertInto, so a variable and the signature mark enter the text the same
 * way. The signature and font size buttons take a function instead of a pointer and ask it for
 * their target on each press, so they follow whichever editor is current.
 */
#include "features/documents/term_editor_kit.h"

#include "core/async/while_alive.h"
#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/documents/document_variable_menu.h"
#include "features/documents/widgets/term_font_size_dialog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>

namespace oravela {

namespace {

void stylePill(QPushButton* pill, QStringView icon)
{
    // Keeps Enter in a dialog from pressing the pill.
    pill->setAutoDefault(false);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setIcon(themedIcon(icon, appColors().ink));
    pill->setIconSize(QSize(18, 18));
    // A pill: its ends fully round over the outlined button's usual corners.
    pill->setStyleSheet(
        QStringLiteral("QPushButton { border-radius: 20px; }"
                       "QPushButton::menu-indicator { subcontrol-position: right center; right: 14px; }"));
}

} // namespace

TermVariableMenu::TermVariableMenu(RichTextController* controller, QWidget* parent)
    : QPushButton(QStringLiteral("Inserir Variável"), parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("termVariableMenu"));
    setProperty("variant", QStringLiteral("outlined"));
    stylePill(this, u"data_object");
    // The button is the menu's parent because setMenu does not take ownership.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("termVariableGroups"));
    for (const TermDocumentVariableGroup& group : termDocumentVariableGroups()) {
        QMenu* submenu = menu->addMenu(group.label);
        for (const TermDocumentVariable& variable : group.variables) {
            QAction* action = submenu->addAction(variable.label);
            action->setData(variable.token());
            // The variable is captured by value, so the action doesn't depend on the loop's
            // reference. The insertion uses the bare key, while the action's data holds the token
            // with braces.
            connect(action, &QAction::triggered, this, [this, variable] { insert(variable); });
        }
    }
    setMenu(menu);
}

void TermVariableMenu::insert(const TermDocumentVariable& variable)
{
    if (m_controller)
        DocumentVariableMenu::insertInto(*m_controller, variable.key);
}

QPushButton* makeTermSignatureButton(std::function<RichTextController*()> controller, QWidget* parent)
{
    QPushButton* pill = makeOutlinedButton(QStringLiteral("Local da assinatura"), parent);
    pill->setObjectName(QStringLiteral("termSignatureButton"));
    stylePill(pill, u"draw");
    QObject::connect(pill, &QPushButton::clicked, pill, [controller] {
        // A null target means there is no editor to write to, and the click does nothing.
        if (RichTextController* target = controller())
            DocumentVariableMenu::insertInto(*target, QString::fromUtf16(termSignatureKey));
    });
    return pill;
}

RichTextToolbarButton termFontSizeButton(std::function<RichTextEditor*()> editor)
{
    return { QStringLiteral("format_size"), QStringLiteral("Tamanho da fonte"), [editor] {
                // The dialog answers later and the editor may be destroyed meanwhile; the guarded
                // pointer then turns null and the answer is dropped.
                QPointer<RichTextEditor> target = editor();
                if (!target)
                    return;
                const QJsonValue size = target->currentStyle().value(u"size");
                const QString current = size.isString() ? size.toString() : QString();
                whileAlive(
                    target.data(), TermFontSizeDialog::pick(target, current), [target](std::optional<QString> chosen) {
                        // Three answers are told apart: no value leaves the text alone, an empty
                        // string is passed on as a null size, and any other string is set as the
                        // size.
                        if (!chosen || !target)
                            return;
                        target->format(QStringLiteral("size"), chosen->isEmpty() ? QJsonValue() : QJsonValue(*chosen));
                    });
            } };
}

// Accepts a delta kept either as JSON text or as JSON itself and gives text in both cases. An
// array or object is written out compactly; null, a number or a missing field gives an empty
// string.
QString storedDeltaText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return {};
}

std::unique_ptr<RichTextController> termControllerFromContent(const QJsonObject& content)
{
    // The readers clean the delta's operations and fall back to the body when they cannot use them.
    const RichTextContent::StoredContent stored { storedDeltaText(content.value(u"body_delta")),
        content.value(u"body").toString() };
    // A content object without either field still reaches this call, with both texts empty.
    return RichTextContent::controllerFromContent(stored);
}

} // namespace oravela

#include "moc_term_editor_kit.cpp"
