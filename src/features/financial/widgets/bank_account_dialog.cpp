#include "features/financial/widgets/bank_account_dialog.h"

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"
#include "features/financial/bank_select_field.h"
#include "features/financial/widgets/financial_fields.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// An amount as its field shows it, with the sign it has: an overdrawn balance opens negative.
QString bankAccountMoneyText(const QJsonObject& account, QStringView key, bool blankWhenZero)
{
    const qint64 cents = financialCents(account, key);
    if (blankWhenZero && cents <= 0)
        return {};
    return AppMasks::formatCurrency(double(cents) / 100.0);
}

} // namespace

BankAccountDialog::BankAccountDialog(QWidget* context, std::optional<QJsonObject> editing)
    : AppFormDialog(context, editing ? QStringLiteral("Editar conta") : QStringLiteral("Nova conta bancária"))
    , m_editing(std::move(editing))
    , m_bank(new BankSelectField(m_editing ? m_editing->value(u"bank_name").toString() : QString()))
    , m_type(new AppSelectField(QStringLiteral("Tipo")))
    , m_day(new AppDateField(QStringLiteral("Dia do saldo")))
    , m_saveButton(makeFilledButton(QStringLiteral("Salvar")))
    , m_saveAction(new SaveAction(this, m_saveButton, QStringLiteral("Erro ao salvar a conta bancária")))
{
    setObjectName(QStringLiteral("bankAccountDialog"));
    const QJsonObject account = m_editing.value_or(QJsonObject());
    const bool editingAccount = m_editing.has_value();
    QLineEdit* name
        = addLine(QStringLiteral("bankName"), QStringLiteral("Nome"), account.value(u"name").toString(), false);
    name->setPlaceholderText(QStringLiteral("Ex.: Conta principal"));
    fields()->addFullWidthField(m_bank);
    addLine(QStringLiteral("bankAgency"), QStringLiteral("Agência"), account.value(u"agency").toString(), false);
    addLine(QStringLiteral("bankNumber"), QStringLiteral("Conta"), account.value(u"account_number").toString(), false);
    m_type->setObjectName(QStringLiteral("bankType"));
    m_type->setOptions(labeledValueOptions({ { QStringLiteral("corrente"), QStringLiteral("Conta corrente") },
        { QStringLiteral("poupanca"), QStringLiteral("Poupança") },
        { QStringLiteral("pagamento"), QStringLiteral("Pagamento") },
        { QStringLiteral("investimento"), QStringLiteral("Investimento") } }));
    m_type->setValue(readText(account, u"account_type", QStringLiteral("corrente")));
    fields()->addField(m_type);
    m_openedInitial = editingAccount ? bankAccountMoneyText(account, u"initial_balance_cents", false) : QString();
    addLine(QStringLiteral("bankInitial"), QStringLiteral("Saldo inicial (R$)"), m_openedInitial, true,
        editingAccount ? QStringLiteral("Corrigir aqui ajusta o saldo atual pela diferença")
                       : QStringLiteral("O saldo do extrato no dia ao lado"));
    const QDate today = readProvider(clinicClockProvider).today();
    const QDate stored = QDate::fromString(account.value(u"balance_date").toString().left(10), Qt::ISODate);
    m_balanceDay = stored.isValid() ? stored : today;
    m_day->setHint(QStringLiteral("Não definida"));
    m_day->setLimits(QDate(), today);
    m_day->setValue(m_balanceDay);
    keepDayOnClear(m_day, [this](QDate day) { m_balanceDay = day; });
    m_day->setObjectName(QStringLiteral("bankBalanceDay"));
    fields()->addField(m_day);
    if (editingAccount) {
        m_openedCurrent = bankAccountMoneyText(account, u"current_balance_cents", false);
        addLine(QStringLiteral("bankCurrent"), QStringLiteral("Saldo atual (R$)"), m_openedCurrent, true,
            QStringLiteral("Recebimentos e despesas pagos na conta já entram sozinhos"));
    }
    addLine(QStringLiteral("bankPixFee"), QStringLiteral("Custo por pix recebido (R$)"),
        bankAccountMoneyText(account, u"pix_fee_cents", true), true,
        QStringLiteral("Descontado do líquido ao registrar um pix aqui"));
    addLine(QStringLiteral("bankBoletoFee"), QStringLiteral("Custo por boleto recebido (R$)"),
        bankAccountMoneyText(account, u"boleto_fee_cents", true), true);
    addLine(QStringLiteral("bankBasketFee"), QStringLiteral("Cesta de serviços (R$ por mês)"),
        bankAccountMoneyText(account, u"basket_fee_cents", true), true,
        QStringLiteral("Lança sozinha, todo mês, em Custo com taxas bancárias"));
    const std::optional<qint64> basketDay = jsonWholePart(account.value(u"basket_due_day"));
    QLineEdit* day = addLine(QStringLiteral("bankBasketDay"), QStringLiteral("Dia do mês da cesta"),
        basketDay ? QString::number(*basketDay) : QString(), false);
    day->setPlaceholderText(QStringLiteral("Ex.: 10"));
    installInputFormatter(day, AppMasks::digitsOnly());

    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_saveButton->setObjectName(QStringLiteral("bankAccountSave"));
    connect(m_saveButton, &QPushButton::clicked, this, &BankAccountDialog::save);
    // Typing while the account travels would be lost when the dialog closes on success.
    m_saveAction->lockWhileSaving({ cancel, fields() });
    setActions({ cancel, m_saveButton });
}

QLineEdit* BankAccountDialog::addLine(
    const QString& name, const QString& caption, const QString& text, bool money, const QString& help)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (money)
        // Balances may be negative: an overdrawn account is one.
        installInputFormatter(edit, AppMasks::currency(name == u"bankInitial" || name == u"bankCurrent"));
    edit->setText(text);
    QWidget* field = captionedField(caption, edit, nullptr);
    if (!help.isEmpty()) {
        // Under the field, in sight: what the value does is part of filling it in.
        auto* helper = new QLabel(help, field);
        helper->setObjectName(name + QStringLiteral("Help"));
        helper->setTextFormat(Qt::PlainText);
        helper->setWordWrap(true);
        helper->setProperty("textRole", QStringLiteral("caption"));
        helper->setStyleSheet(QStringLiteral("color: %1").arg(appColors().inkMuted.name()));
        field->layout()->addWidget(helper);
    }
    if (name == u"bankName")
        fields()->addFullWidthField(field);
    else
        fields()->addField(field);
    return edit;
}

QLineEdit* BankAccountDialog::field(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }

BankAccountForm BankAccountDialog::form() const
{
    const auto text = [this](const char* name) {
        const QLineEdit* edit = field(QString::fromLatin1(name));
        return edit ? edit->text() : QString();
    };
    BankAccountForm form;
    form.name = text("bankName");
    form.bankName = m_bank->text();
    form.agency = text("bankAgency");
    form.accountNumber = text("bankNumber");
    const QString type = m_type->value().toString();
    form.accountType = type.isEmpty() ? QStringLiteral("corrente") : type;
    form.initialBalanceText = text("bankInitial");
    form.openedInitialBalanceText = m_openedInitial;
    form.currentBalanceText = text("bankCurrent");
    form.openedCurrentBalanceText = m_openedCurrent;
    form.balanceDay = m_balanceDay;
    form.pixFeeText = text("bankPixFee");
    form.boletoFeeText = text("bankBoletoFee");
    form.basketFeeText = text("bankBasketFee");
    form.basketDayText = text("bankBasketDay");
    return form;
}

void BankAccountDialog::save()
{
    const QJsonObject body = payload();
    const auto& registers = readProvider(financialRegisterApiProvider);
    const std::shared_ptr<bool> lost = m_answerLost;
    if (m_editing) {
        const QString id = jsonIdAsString(m_editing->value(u"id")).value_or(QString());
        m_saveAction->run([&registers, id, body, lost] {
            return notingLostAnswer(discardValue(registers.updateBankAccount(id, body)), lost);
        });
    } else {
        m_saveAction->run([&registers, body, lost] {
            return notingLostAnswer(discardValue(registers.createBankAccount(body)), lost);
        });
    }
}

QCoro::Task<bool> showBankAccountDialog(QWidget* context, std::optional<QJsonObject> editing)
{
    auto* dialog = new BankAccountDialog(context, std::move(editing));
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    auto running = runAppDialog(dialog, BankAccountDialog::dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    co_return (answer && answer->toBool()) || *lost;
}

} // namespace oravela

#include "moc_bank_account_dialog.cpp"
