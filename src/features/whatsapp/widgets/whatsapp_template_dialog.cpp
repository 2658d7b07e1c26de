/*
 * Builds the form for one ready message, keeps a live preview of its text and saves it through
 * SaveAction. showWhatsAppTemplateDialog() creates the dialog, waits for it to close and turns its
 * answer into a bool. Typing and inserted variables both change m_message, whose textChanged
 * signal refreshes the preview. When editing, save() compares the form with what it held on
 * opening, so that untouched keys go back as stored. The lost-answer flag is shared with each
 * save, so it can still be set after the dialog is gone.
 */
#include "features/whatsapp/widgets/whatsapp_template_dialog.h"

#include "core/api/lost_answer_note.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/json/json_changes.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/select/app_select_field.h"
#include "features/whatsapp/models/whatsapp_template_rules.h"
#include "features/whatsapp/widgets/whatsapp_tinted_box.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QVBoxLayout>

namespace oravela {

// The title reads record before it is moved, as the base class is initialised first.
// m_chosenCategory is worked out from m_record, so m_record has to stay declared ahead of it.
WhatsAppTemplateDialog::WhatsAppTemplateDialog(QWidget* context, std::optional<QJsonObject> record)
    : AppFormDialog(context, record ? QStringLiteral("Editar mensagem pronta") : QStringLiteral("Nova mensagem pronta"),
        Sizing { .requestedWidth = 520, .heightFraction = 0.9 })
    , m_record(std::move(record))
    , m_chosenCategory(initialTemplateCategory(m_record))
{
    setObjectName(QStringLiteral("whatsAppTemplateDialog"));
    const QJsonObject shown = m_record.value_or(QJsonObject());
    m_name = new QLineEdit(readText(shown, u"name"));
    m_name->setObjectName(QStringLiteral("templateName"));
    m_name->setPlaceholderText(QStringLiteral("Ex: Confirmação de consulta"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Nome da mensagem"), m_name));

    m_category = new AppSelectField(QStringLiteral("Tipo"));
    m_category->setObjectName(QStringLiteral("templateCategory"));
    QList<AppSelectOption> options;
    for (const WhatsAppTemplateChoice& category : whatsAppTemplateCategories())
        options.append({ category.value, category.label });
    m_category->setOptions(options);
    m_category->setValue(m_chosenCategory);
    // save() takes the category from m_chosenCategory, not from the field, so each change has to
    // be copied over.
    connect(m_category, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_chosenCategory = value.toString(); });
    fields()->addFullWidthField(m_category);

    m_message = new QPlainTextEdit(readText(shown, u"body"));
    m_message->setObjectName(QStringLiteral("templateMessage"));
    m_message->setPlaceholderText(QStringLiteral("Digite o texto da mensagem..."));
    // Tab moves on to the next field instead of typing a tab character into the message.
    m_message->setTabChangesFocus(true);
    // Room for six lines of the field's font plus 18 pixels: a line spacing of 17 gives 6 * 17 +
    // 18 = 120.
    m_message->setFixedHeight(6 * m_message->fontMetrics().lineSpacing() + 18);
    // eventFilter() needs this to learn of the field's first focus, which decides how
    // insertVariable() treats the caret.
    m_message->installEventFilter(this);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Mensagem"), m_message));
    addVariableButton();

    auto* previewTitle = new QLabel(QStringLiteral("Pré-visualização"));
    previewTitle->setProperty("textRole", QStringLiteral("caption"));
    fields()->addFullWidthField(previewTitle);
    auto* box = new WhatsAppTintedBox(appColors().sage600, 0.06);
    m_preview = new QLabel(box);
    m_preview->setObjectName(QStringLiteral("templatePreview"));
    m_preview->setTextFormat(Qt::PlainText);
    m_preview->setWordWrap(true);
    box->column()->addWidget(m_preview);
    fields()->addFullWidthField(box);
    connect(m_message, &QPlainTextEdit::textChanged, this, &WhatsAppTemplateDialog::showPreview);
    // The message was filled before textChanged was connected, so the first preview has to be
    // asked for.
    showPreview();

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_save = makeFilledButton(isEditing() ? QStringLiteral("Salvar") : QStringLiteral("Criar mensagem"));
    m_save->setObjectName(QStringLiteral("templateSave"));
    connect(m_save, &QPushButton::clicked, this, &WhatsAppTemplateDialog::save);
    setActions({ cancel, m_save });
    m_saveAction = new SaveAction(this, m_save, QString());
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    m_saveAction->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível salvar a mensagem pronta. Tente de novo."); });
    // Takes the pointers as they are now, so every field must exist by this point, including
    // m_variables from addVariableButton().
    m_saveAction->lockWhileSaving({ cancel, m_name, m_message, m_category, m_variables });
}

void WhatsAppTemplateDialog::addVariableButton()
{
    m_variables = makeOutlinedButton(QStringLiteral("Inserir Variável"));
    m_variables->setObjectName(QStringLiteral("templateVariables"));
    m_variables->setToolTip(QStringLiteral("Inserir variável"));
    m_variables->setIcon(themedIcon(u"data_object", appColors().sage600));
    m_variables->setStyleSheet(QStringLiteral("QPushButton { border-radius: 20px; }"));
    auto* menu = new QMenu(m_variables);
    for (const WhatsAppTemplateChoice& variable : whatsAppTemplateVariables()) {
        const QString token = variable.value;
        menu->addAction(variable.label, this, [this, token] { insertVariable(token); });
    }
    // The menu opens with its corner at the button's lower left: in a button 36 pixels high, the
    // local point (0, 36) is mapped to the screen. popup() returns at once, and the chosen action
    // calls insertVariable() later.
    connect(m_variables, &QPushButton::clicked, this,
        [this, menu] { menu->popup(m_variables->mapToGlobal(QPoint(0, m_variables->height()))); });
    // The extra row takes the full width, so the button inside keeps its own size at the right
    // edge.
    auto* row = new QWidget;
    auto* line = new QVBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_variables, 0, Qt::AlignRight);
    fields()->addFullWidthField(row);
}

// Only takes note of the focus; the event still goes on to the field through the base class.
bool WhatsAppTemplateDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_message && event->type() == QEvent::FocusIn)
        m_hadCaret = true;
    return AppFormDialog::eventFilter(watched, event);
}

// Replaces the whole text with the one insertTemplateVariable() returns. setPlainText() puts the
// caret back at the start, so the returned position, when there is one, has to be set again
// afterwards.
void WhatsAppTemplateDialog::insertVariable(const QString& token)
{
    QTextCursor cursor = m_message->textCursor();
    // Stays empty until the field has had focus, because a caret nobody placed also reports a
    // position, 0. After that, a caret behind the four characters of "Olá " gives the pair (4, 4),
    // and a selection gives its two ends.
    std::optional<std::pair<int, int>> selection;
    if (m_hadCaret)
        selection = std::pair(cursor.selectionStart(), cursor.selectionEnd());
    const WhatsAppTextInsertion inserted = insertTemplateVariable(m_message->toPlainText(), selection, token);
    m_message->setPlainText(inserted.text);
    if (inserted.caret) {
        // textCursor() returns a copy, so moving it has no effect on the field until
        // setTextCursor() gives it back.
        QTextCursor caret = m_message->textCursor();
        caret.setPosition(*inserted.caret);
        m_message->setTextCursor(caret);
    }
    // Lets the user type on after the token. The focus event also sets m_hadCaret, so a second
    // variable follows the caret even if the field was never clicked.
    m_message->setFocus(Qt::OtherFocusReason);
}

void WhatsAppTemplateDialog::showPreview()
{
    const QString text = m_message->toPlainText();
    m_preview->setText(text.isEmpty() ? QStringLiteral("Digite uma mensagem para visualizar") : text);
    // Style sheet rules that depend on a property are not looked up again when it changes; the
    // unpolish and polish below make the hint and the real text take their own look.
    m_preview->setProperty("textRole", text.isEmpty() ? QStringLiteral("muted") : QString());
    m_preview->style()->unpolish(m_preview);
    m_preview->style()->polish(m_preview);
}

void WhatsAppTemplateDialog::save()
{
    const QJsonObject body = whatsAppTemplateBody(m_name->text(), m_message->toPlainText(), m_chosenCategory);
    const WhatsAppApi& api = readProvider(whatsAppApiProvider);
    if (isEditing()) {
        // What was left alone goes back as stored: a message kept with its spaces, or with no category, is
        // neither trimmed nor given the one shown.
        const QJsonObject opened = whatsAppTemplateBody(
            readText(*m_record, u"name"), readText(*m_record, u"body"), initialTemplateCategory(m_record));
        // Both sides went through whatsAppTemplateBody(), so its tidying alone never looks like an
        // edit. A stored name " Oi " left alone yields the same value in body and opened, and goes
        // back with its spaces.
        const QJsonObject changed = untouchedKeysAsStored(body, opened, *m_record);
        const QString id = jsonIdAsString(m_record->value(u"id")).value_or(QString());
        // The values are captured as copies because the request may outlast this call. The copied
        // shared pointer also keeps the flag alive if the dialog closes first.
        m_saveAction->run([&api, id, changed, lost = m_lost] {
            return notingLostAnswer(discardValue(api.updateWhatsAppTemplate(id, changed)), lost);
        });
    } else {
        m_saveAction->run([&api, body, lost = m_lost] {
            return notingLostAnswer(discardValue(api.createWhatsAppTemplate(body)), lost);
        });
    }
}

QCoro::Task<bool> showWhatsAppTemplateDialog(
    QWidget* context, std::optional<QJsonObject> record, std::shared_ptr<bool> lost)
{
    auto* dialog = new WhatsAppTemplateDialog(context, std::move(record));
    // Without a flag from the caller the dialog keeps the one it made itself, so m_lost is not
    // replaced by a null pointer.
    if (lost)
        dialog->noteLostAnswersIn(std::move(lost));
    QCoro::Task<std::optional<QVariant>> editing = runAppDialog(dialog, WhatsAppTemplateDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(editing);
    // A dialog closed without an answer gives false, the same as an answer that is not true.
    co_return answer && answer->toBool();
}

} // namespace oravela

#include "moc_whatsapp_template_dialog.cpp"
