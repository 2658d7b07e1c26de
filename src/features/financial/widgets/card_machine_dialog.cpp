/*
 * Creates or edits a card machine in a form dialog. The record becomes a CardMachineForm that
 * fills the fields; form() collects them again as typed, and save() checks the result, turns it
 * into a request body and sends an update or a create. The brand and rate lists have no model of
 * their own: the rows in the two layouts are the data, so adding or removing a widget changes the
 * form. A shared flag carries a lost answer beyond the dialog, so that showCardMachineDialog can
 * tell its caller of a possible change.
 */
#include "features/financial/widgets/card_machine_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/widgets/card_brand_editor.h"
#include "features/financial/widgets/financial_fields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLineEdit* cardMachineLine(const QString& name, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(name);
    return edit;
}

QLineEdit* cardDaysEdit(const QString& name, const QString& text)
{
    QLineEdit* edit = cardMachineLine(name, text);
    // Accepts empty text up to three digits, so 999 is the longest term that can be typed. The
    // edit owns the validator.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
    edit->setInputMethodHints(Qt::ImhDigitsOnly);
    return edit;
}

QLabel* cardMachineMuted(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
    return label;
}

// The first option holds a null value and means no account. Ids go in as text, the type m_account
// keeps, so the field can match the current account against them. An account without a name is
// listed as "Conta".
QList<AppSelectOption> cardMachineAccounts(const JsonList& accounts)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Não informada"), QVariant()) };
    for (const QJsonObject& account : accounts) {
        const QString name = readText(account, u"name");
        options.append(labeledValueOption(
            name.isEmpty() ? QStringLiteral("Conta") : name, jsonIdAsString(account.value(u"id")).value_or(QString())));
    }
    return options;
}

} // namespace

// The title may still read `editing`: the base class is initialised before the members, so the
// move into m_editing comes later.
CardMachineDialog::CardMachineDialog(QWidget* context, std::optional<QJsonObject> editing, const JsonList& bankAccounts)
    : AppFormDialog(context, editing ? QStringLiteral("Editar maquininha") : QStringLiteral("Nova maquininha"),
        FormDialogSizing { 620, 620, 620 })
    , m_editing(std::move(editing))
{
    setObjectName(QStringLiteral("cardMachineDialog"));
    // A new machine takes the same path as an edited one, starting from an empty object.
    const CardMachineForm form = cardMachineForm(m_editing.value_or(QJsonObject()));
    // Has to come before the loops, since it creates the layouts that addBrand and addRate append
    // to.
    buildFields(form, bankAccounts);
    for (const CardBrandDraft& brand : form.brands)
        addBrand(brand);
    for (const CardRateDraft& rate : form.rates)
        addRate(rate);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    // The dialog answers false here, yet showCardMachineDialog still returns true if an earlier
    // save lost its answer.
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_save = makeFilledButton(QStringLiteral("Salvar"));
    m_save->setObjectName(QStringLiteral("cardMachineSave"));
    connect(m_save, &QPushButton::clicked, this, &CardMachineDialog::save);
    setActions({ cancel, m_save });
    m_saveAction = new SaveAction(this, m_save, QStringLiteral("Erro ao salvar a maquininha"));
    // Cancel and the fields are locked along with the save, so what is on screen stays what was
    // sent while the request is out.
    m_saveAction->lockWhileSaving({ cancel, fields() });
}

void CardMachineDialog::buildFields(const CardMachineForm& form, const JsonList& bankAccounts)
{
    m_name = cardMachineLine(QStringLiteral("machineName"), form.name);
    fields()->addFullWidthField(captionedField(QStringLiteral("Nome"), m_name, nullptr));
    m_provider = cardMachineLine(QStringLiteral("machineProvider"), form.provider);
    fields()->addFullWidthField(captionedField(QStringLiteral("Operadora (Stone, Cielo…)"), m_provider, nullptr));
    auto* anticipation = new QWidget;
    auto* row = new QHBoxLayout(anticipation);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("Antecipa o recebimento")));
    texts->addWidget(cardMachineMuted(QStringLiteral("O líquido cai no dia seguinte, em vez do prazo da operadora")));
    row->addLayout(texts, 1);
    m_anticipates = new AppSwitch;
    m_anticipates->setObjectName(QStringLiteral("machineAnticipates"));
    m_anticipates->setAccessibleName(QStringLiteral("Antecipa o recebimento"));
    m_anticipates->setChecked(form.anticipates);
    row->addWidget(m_anticipates);
    fields()->addFullWidthField(anticipation);
    // form() reads m_account, not the field, so the handler below must keep the two in step. The
    // starting value is set before that handler is connected.
    m_account = form.bankAccountId;
    m_accountField = new AppSelectField(QStringLiteral("Conta onde ela deposita"));
    m_accountField->setObjectName(QStringLiteral("machineAccount"));
    m_accountField->setOptions(cardMachineAccounts(bankAccounts));
    m_accountField->setValue(m_account ? QVariant(*m_account) : QVariant());
    connect(m_accountField, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_account = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
    fields()->addFullWidthField(m_accountField);
    const QString days = QStringLiteral("dias");
    m_pix = withFieldSuffix(cardRateEdit(QStringLiteral("machinePix"), form.pixRate), QStringLiteral("%"));
    m_debitDays = withFieldSuffix(cardDaysEdit(QStringLiteral("machineDebitDays"), form.debitDays), days);
    m_creditDays = withFieldSuffix(cardDaysEdit(QStringLiteral("machineCreditDays"), form.creditDays), days);
    // One line of three in the one-column dialog, where the form's own rows would stack them.
    auto* terms = new QWidget;
    terms->setObjectName(QStringLiteral("machineTerms"));
    auto* termsRow = new QHBoxLayout(terms);
    termsRow->setContentsMargins(0, 0, 0, 0);
    termsRow->setSpacing(12);
    termsRow->addWidget(captionedField(QStringLiteral("Taxa de pix"), m_pix, nullptr), 1, Qt::AlignTop);
    termsRow->addWidget(captionedField(QStringLiteral("Prazo do débito"), m_debitDays, nullptr), 1, Qt::AlignTop);
    termsRow->addWidget(captionedField(QStringLiteral("Prazo do crédito"), m_creditDays, nullptr), 1, Qt::AlignTop);
    fields()->addFullWidthField(terms);
    fields()->addFullWidthField(buildSection(QStringLiteral("Bandeiras e parcelas"),
        QStringLiteral("Taxa em % de cada bandeira: débito e de 1x a 18x. É o que desconta o líquido ao registrar o "
                       "pagamento."),
        m_brandRows, QStringLiteral("Adicionar bandeira")));
    fields()->addFullWidthField(buildSection(QStringLiteral("Condições avulsas"),
        QStringLiteral("Para maquininha sem tabela por bandeira: um rótulo e a taxa."), m_rateRows,
        QStringLiteral("Adicionar taxa")));
}

// Builds a titled block with an empty list and an add button, and hands the list's layout back
// through `rows`. That is how m_brandRows and m_rateRows get their value, and those members are
// the way to reach the rows later.
QWidget* CardMachineDialog::buildSection(
    const QString& title, const QString& note, QVBoxLayout*& rows, const QString& add)
{
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 8, 0, 0);
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("font-weight: 600"));
    layout->addWidget(heading);
    layout->addWidget(cardMachineMuted(note));
    rows = new QVBoxLayout;
    rows->setSpacing(8);
    layout->addLayout(rows);
    QPushButton* button = makeTextButton(add);
    // The button's text also decides what it does: exactly this wording adds a brand, any other a
    // rate. Rewording it in buildFields means changing both comparisons here.
    if (add == u"Adicionar bandeira")
        button->setIcon(themedIcon(u"add", currentAccent().primary));
    // `add` is captured by value because the referenced string need not outlive this call, while
    // the click comes later.
    connect(button, &QPushButton::clicked, this, [this, add] {
        if (add == u"Adicionar bandeira")
            addBrand({});
        else
            addRate({});
    });
    layout->addWidget(button, 0, Qt::AlignLeft);
    return section;
}

void CardMachineDialog::addBrand(const CardBrandDraft& draft)
{
    auto* editor = new CardBrandEditor(draft);
    connect(editor, &CardBrandEditor::removeRequested, this, [this, editor] {
        // Leaving the layout takes effect at once, so a form() read right afterwards no longer
        // counts this brand. The editor itself is deleted later, because the click being handled
        // comes from a button inside it.
        m_brandRows->removeWidget(editor);
        editor->deleteLater();
    });
    m_brandRows->addWidget(editor);
}

void CardMachineDialog::addRate(const CardRateDraft& draft)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("cardRateRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The rate rows share the object names "rateLabel" and "rateValue". form() searches inside one
    // row at a time, so they need to be unique only there, but they must stay equal to the names
    // it asks for.
    QLineEdit* label = cardMachineLine(QStringLiteral("rateLabel"), draft.label);
    label->setPlaceholderText(QStringLiteral("Ex.: Débito"));
    layout->addWidget(captionedField(QStringLiteral("Descrição"), label, row), 1);
    QWidget* rate = captionedField(QStringLiteral("Taxa"),
        withFieldSuffix(cardRateEdit(QStringLiteral("rateValue"), draft.rate), QStringLiteral("%")), row);
    rate->setMaximumWidth(120);
    layout->addWidget(rate);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover taxa"), row);
    connect(remove, &AppIconButton::clicked, this, [this, row] {
        // Same order as for a brand: out of the list first, deleted once the click is over.
        m_rateRows->removeWidget(row);
        row->deleteLater();
    });
    layout->addWidget(remove, 0, Qt::AlignBottom);
    m_rateRows->addWidget(row);
}

// Walks the layout, so the editors come in the order shown. Items that hold no CardBrandEditor are
// skipped.
QList<CardBrandEditor*> CardMachineDialog::brandEditors() const
{
    QList<CardBrandEditor*> editors;
    for (int index = 0; index < m_brandRows->count(); ++index) {
        if (auto* editor = qobject_cast<CardBrandEditor*>(m_brandRows->itemAt(index)->widget()))
            editors.append(editor);
    }
    return editors;
}

// Returns the fields as typed, before any check. Brands and rates keep their order in the dialog,
// and rows left blank are included.
CardMachineForm CardMachineDialog::form() const
{
    CardMachineForm form;
    form.name = m_name->text();
    form.provider = m_provider->text();
    form.anticipates = m_anticipates->isChecked();
    form.bankAccountId = m_account;
    form.pixRate = m_pix->text();
    form.debitDays = m_debitDays->text();
    form.creditDays = m_creditDays->text();
    for (const CardBrandEditor* editor : brandEditors())
        form.brands.append(editor->draft());
    for (int index = 0; index < m_rateRows->count(); ++index) {
        const QWidget* row = m_rateRows->itemAt(index)->widget();
        if (row)
            form.rates.append({ row->findChild<QLineEdit*>(QStringLiteral("rateLabel"))->text(),
                row->findChild<QLineEdit*>(QStringLiteral("rateValue"))->text() });
    }
    return form;
}

void CardMachineDialog::save()
{
    // A second call during a running save must not send another request.
    if (m_saveAction->isSaving())
        return;
    // One snapshot is both checked and sent, so the body comes from the very values that passed.
    // If a problem is found, it is shown and nothing is sent.
    const CardMachineForm typed = form();
    if (const std::optional<QString> problem = cardMachineProblem(typed)) {
        AppNotice::info(this, *problem);
        return;
    }
    const QJsonObject body = cardMachineBody(typed);
    const auto& registers = readProvider(financialRegisterApiProvider);
    // A copy of the shared pointer keeps the flag alive for the request even if the dialog goes
    // first. It is the same flag that showCardMachineDialog reads at the end.
    const std::shared_ptr<bool> lost = m_answerLost;
    if (m_editing) {
        const QString id = jsonIdAsString(m_editing->value(u"id")).value_or(QString());
        // The id, body and flag are copied into the lambda because the request can go on after
        // save() has returned.
        m_saveAction->run([&registers, id, body, lost] {
            return notingLostAnswer(discardValue(registers.updateCardMachine(id, body)), lost);
        });
    } else {
        m_saveAction->run([&registers, body, lost] {
            return notingLostAnswer(discardValue(registers.createCardMachine(body)), lost);
        });
    }
}

// The result tells whether the machine was, or may have been, stored. Leaving without an answer
// counts as false unless a save lost its answer.
QCoro::Task<bool> showCardMachineDialog(QWidget* context, std::optional<QJsonObject> editing, JsonList bankAccounts)
{
    auto* dialog = new CardMachineDialog(context, std::move(editing), bankAccounts);
    // Fetched before waiting, so that reading the flag afterwards does not touch the dialog, which
    // may be gone by then.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto running = runAppDialog(dialog, CardMachineDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    // If a save loses its answer and the user then cancels, the dialog's answer is false but the
    // flag is true, so the caller gets true.
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_card_machine_dialog.cpp"
