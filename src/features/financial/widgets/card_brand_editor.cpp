/*
 * Edits the fees of one card brand as plain text: a draft fills the fields on construction, and
 * draft() reads them back without parsing or checking the numbers. The editor does not remove
 * itself; it emits removeRequested and leaves the rest to its owner. The two free functions build
 * rate fields and add unit suffixes, and the card machine dialog uses them for its own fields too.
 */
#include "features/financial/widgets/card_brand_editor.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/captioned_field.h"
#include "core/widgets/fields/field_affix.h"
#include "features/financial/widgets/financial_fields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int cardBrandCreditColumns = 6;

} // namespace

QLineEdit* cardRateEdit(const QString& objectName, const QString& text)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Up to ten digits, commas and points in any order. This limits what can be typed; whether it
    // makes a number is not decided here.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,10}")), edit));
    return edit;
}

// Hands back the same edit, so it can wrap a field inside an initialiser or another call.
QLineEdit* withFieldSuffix(QLineEdit* edit, const QString& suffix)
{
    new FieldAffix(edit, suffix, FieldAffix::Side::end);
    return edit;
}

CardBrandEditor::CardBrandEditor(const CardBrandDraft& draft, QWidget* parent)
    : QFrame(parent)
    , m_name(new QLineEdit(draft.name))
    , m_debit(withFieldSuffix(cardRateEdit(QStringLiteral("brandDebit"), draft.debit), QStringLiteral("%")))
{
    setObjectName(QStringLiteral("cardBrandEditor"));
    setFrameShape(QFrame::StyledPanel);
    m_name->setObjectName(QStringLiteral("brandName"));
    m_name->setPlaceholderText(QStringLiteral("Ex.: Visa"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    auto* top = new QHBoxLayout;
    top->addWidget(captionedField(QStringLiteral("Bandeira"), m_name, this), 1);
    QWidget* debit = captionedField(QStringLiteral("Débito"), m_debit, this);
    debit->setMaximumWidth(120);
    top->addWidget(debit);
    auto* remove = new AppIconButton(AppIconKind::remove, QStringLiteral("Remover bandeira"), this);
    remove->setObjectName(QStringLiteral("brandRemove"));
    connect(remove, &AppIconButton::clicked, this, &CardBrandEditor::removeRequested);
    top->addWidget(remove, 0, Qt::AlignBottom);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Crédito (parcelas)"), this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    for (int index = 0; index < cardMachineMaxInstallments; ++index) {
        QLineEdit* field
            = withFieldSuffix(cardRateEdit(QStringLiteral("brandCredit%1").arg(index + 1), draft.credit[size_t(index)]),
                QStringLiteral("%"));
        // Appended in order, so index n holds the fee for n + 1 instalments, which draft() and
        // creditField() count on. In the grid, index 7 (8x) lands in row 1, column 1, both counted
        // from 0.
        m_credit.append(field);
        grid->addWidget(captionedField(QStringLiteral("%1x").arg(index + 1), field, this),
            index / cardBrandCreditColumns, index % cardBrandCreditColumns);
    }
    layout->addLayout(grid);
}

CardBrandDraft CardBrandEditor::draft() const
{
    CardBrandDraft draft;
    draft.name = m_name->text();
    draft.debit = m_debit->text();
    for (int index = 0; index < cardMachineMaxInstallments; ++index)
        draft.credit[size_t(index)] = m_credit.at(index)->text();
    return draft;
}

// Instalments count from 1, so 1 gives index 0. Outside the range the result is null, which
// callers must check for.
QLineEdit* CardBrandEditor::creditField(int installments) const
{
    return installments >= 1 && installments <= m_credit.size() ? m_credit.at(installments - 1) : nullptr;
}

} // namespace oravela

#include "moc_card_brand_editor.cpp"
