/*
 * Draws the charge form once from a ChargePatientState and reports each choice through the
 * callbacks in Inputs. The state is only read during construction; the view keeps the callbacks
 * and its column, and the owner builds a new view to show a change. The constructor decides which
 * parts appear, and each add method appends to the column, so the order of the calls is the order
 * on screen. Controls get their value before their signal is connected, so that drawing the form
 * does not count as a choice. The callbacks are called without a check, so the owner must set all
 * of them; only `manageAccounts` may be left out.
 */
#include "features/payment_account/widgets/charge_form_view.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payment_account/models/installment_labels.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The order here is the order of the chips. The same strings are compared with the state, passed
// to the callback and used in the object names.
const QStringList chargeFormBillingTypes { QStringLiteral("pix"), QStringLiteral("boleto"),
    QStringLiteral("credit_card"), QStringLiteral("link") };

} // namespace

ChargeFormView::ChargeFormView(const ChargePatientState& state, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("chargeForm"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    addMethodChips(state);
    // Everything inside concerns cards only. Reserving needs a saved card, and the instalment
    // select needs a choice of at least two, while the button for a new card is there in any case.
    if (state.billingType == u"credit_card") {
        if (state.savedCardChosen())
            addReservationBox(state);
        if (state.maxInstallments > 1)
            addInstallments(state);
        if (!state.cards.isEmpty())
            addCardChoice(state);
        addNewCardButton(state);
    }
    // Outside the card branch, because the account matters for every billing type.
    if (state.showsAccountSelect())
        addAccountChoice(state);
}

void ChargeFormView::addMethodChips(const ChargePatientState& state)
{
    m_column->addWidget(chargeText(QStringLiteral("Forma de cobrança"), 13, ChargeTextLook::muted, this));
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("chargeMethods"));
    auto* flow = new FlowLayout(strip, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& type : chargeFormBillingTypes) {
        auto* chip = new AppTabChip(billingLabel(type), state.billingType == type, std::nullopt, strip);
        // The name, such as "chargeMethod-pix", must be the same each time the form is drawn:
        // ChargePatientDialog uses it to give the keyboard focus back after a redraw.
        chip->setObjectName(QStringLiteral("chargeMethod-") + type);
        chip->setIconName(billingIconName(type));
        chip->setEnabled(!state.generating);
        // The form is drawn again on the choice; the chip is let go only once its click is done.
        connect(chip, &AppTabChip::clicked, this, [this, type] { m_inputs.onBillingType(type); });
        flow->addWidget(chip);
    }
    m_column->addWidget(strip);
}

void ChargeFormView::addReservationBox(const ChargePatientState& state)
{
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* check = new QCheckBox(QStringLiteral("Só reservar o valor (pré-autorização)"), box);
    check->setObjectName(QStringLiteral("chargeAuthorizeOnly"));
    // Set before the connection below: with the order reversed, a box drawn as checked would emit
    // toggled() and report a choice nobody made.
    check->setChecked(state.authorizeOnly);
    check->setEnabled(!state.generating);
    connect(check, &QCheckBox::toggled, this, [this](bool on) { m_inputs.onAuthorizeOnly(on); });
    column->addWidget(check);
    QLabel* note = chargeText(QStringLiteral("O limite fica preso no cartão e o dinheiro só sai quando você capturar. "
                                             "Sem captura, a reserva expira sozinha."),
        12, ChargeTextLook::muted, box);
    note->setContentsMargins(26, 0, 0, 0);
    column->addWidget(note);
    m_column->addWidget(box);
}

// Creates a select, names it and appends it to the column. Options, value and connection are left
// to the caller, in that order.
AppSelectField* ChargeFormView::addSelect(const QString& label, const QString& name, bool locked)
{
    auto* select = new AppSelectField(label, this);
    select->setObjectName(name);
    select->setEnabled(!locked);
    m_column->addWidget(select);
    return select;
}

void ChargeFormView::addInstallments(const ChargePatientState& state)
{
    AppSelectField* select
        = addSelect(QStringLiteral("Parcelamento"), QStringLiteral("chargeInstallments"), state.generating);
    QList<AppSelectOption> options;
    // A maximum of 3 gives the options 1, 2 and 3, each labelled from the full amount and its
    // count.
    for (int count = 1; count <= state.maxInstallments; ++count)
        options.append({ count, installmentOptionLabel(state.amountCents, count) });
    select->setOptions(options);
    select->setValue(state.installments);
    // A cleared select has an invalid value and counts as a single payment.
    connect(select, &AppSelectField::valueChanged, this,
        [this](const QVariant& value) { m_inputs.onInstallments(value.isValid() ? value.toInt() : 1); });
}

void ChargeFormView::addCardChoice(const ChargePatientState& state)
{
    AppSelectField* select = addSelect(QStringLiteral("Cobrar em"), QStringLiteral("chargeCard"), state.generating);
    QList<AppSelectOption> options { { QStringLiteral(""), QStringLiteral("Link de pagamento (novo cartão)") } };
    for (const QJsonObject& card : state.cards) {
        QString label = card.value(u"label").toString();
        // A card without the patient's authorization can still be chosen: choosing it is what
        // brings up the row with the button to register one. A missing flag reads as not
        // authorized.
        if (!card.value(u"authorized").toBool())
            label += QStringLiteral(" — sem autorização");
        options.append({ jsonIdAsString(card.value(u"id")).value_or(QString()), label });
    }
    select->setOptions(options);
    select->setValue(state.selectedCardId.value_or(QStringLiteral("")));
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString id = value.toString();
        // The select works with plain strings, the callback with an optional: an empty id goes
        // back as no saved card.
        m_inputs.onCard(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
    // The row belongs to the chosen card and is absent without one. It is locked during a card
    // action as well as during a charge, while the selects wait only for the charge.
    if (const std::optional<QJsonObject> card = state.selectedCard())
        m_column->addWidget(savedCardRow(*card, state.generating || state.cardBusy));
}

// Builds the line under the card select: whether the patient authorized it, and the actions on it.
// The caller places the row in the column.
QWidget* ChargeFormView::savedCardRow(const QJsonObject& card, bool locked)
{
    const bool authorized = card.value(u"authorized").toBool();
    // The click handlers capture this copy, since the card passed in is a reference that need not
    // outlive the call.
    const QString id = jsonIdAsString(card.value(u"id")).value_or(QString());
    const AppColorsExt& colors = appColors();
    auto* rowWidget = new QWidget(this);
    rowWidget->setObjectName(QStringLiteral("savedCardRow"));
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(authorized ? chargeIcon(QStringLiteral("verified_user"), colors.sage600, 16, rowWidget)
                              : chargeIcon(QStringLiteral("info"), colors.inkMuted, 16, rowWidget));
    row->addWidget(chargeText(authorized ? QStringLiteral("Paciente autorizou cobranças neste cartão.")
                                         : QStringLiteral("Registre a autorização do paciente para cobrar direto."),
                       12, ChargeTextLook::muted, rowWidget),
        1);
    // Offered only while the authorization is missing; removing the card is possible in both
    // cases.
    if (!authorized) {
        QPushButton* authorize = makeTextButton(QStringLiteral("Registrar autorização"), rowWidget);
        authorize->setEnabled(!locked);
        connect(authorize, &QPushButton::clicked, this, [this, id] { m_inputs.onAuthorizeCard(id); });
        row->addWidget(authorize);
    }
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover cartão"), rowWidget, 18, 36);
    remove->setObjectName(QStringLiteral("savedCardRemove"));
    remove->setIconName(QStringLiteral("delete"));
    remove->setEnabled(!locked);
    connect(remove, &QAbstractButton::clicked, this, [this, id] { m_inputs.onRemoveCard(id); });
    row->addWidget(remove);
    return rowWidget;
}

void ChargeFormView::addNewCardButton(const ChargePatientState& state)
{
    QPushButton* add = makeTextButton(QStringLiteral("Cadastrar cartão do paciente"), this);
    add->setIcon(themedIcon(u"add_card", appColors().sage600));
    add->setEnabled(!state.generating);
    connect(add, &QPushButton::clicked, this, [this] { m_inputs.onAddCard(); });
    m_column->addWidget(add, 0, Qt::AlignLeft);
}

void ChargeFormView::addAccountChoice(const ChargePatientState& state)
{
    AppSelectField* select
        = addSelect(QStringLiteral("Cobrar com a conta"), QStringLiteral("chargeAccount"), state.generating);
    QList<AppSelectOption> options;
    for (const QJsonObject& account : state.accounts)
        options.append({ jsonIdAsString(account.value(u"id")).value_or(QString()),
            account.value(u"label").toString() + QStringLiteral(" · ") + account.value(u"provider_label").toString() });
    select->setOptions(options);
    // With no account chosen the select gets no value, rather than a guess at the first one.
    if (state.selectedAccountId)
        select->setValue(*state.selectedAccountId);
    select->setManage(m_inputs.manageAccounts);
    connect(select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString id = value.toString();
        // As with the card, an empty id is reported as no account.
        m_inputs.onAccount(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });
}

} // namespace oravela

#include "moc_charge_form_view.cpp"
