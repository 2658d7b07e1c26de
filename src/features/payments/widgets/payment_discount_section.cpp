/*
 * Collects a discount as a percentage or an amount, with one input shown per type, and displays
 * the resulting payable value. It neither parses nor judges what is typed: input() hands out the
 * raw text, setProblemCheck() brings the rule in, and showPayable() receives the finished figure.
 * Changing the type empties both inputs and announces it once through typeChanged().
 */
#include "features/payments/widgets/payment_discount_section.h"

#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/select/app_select_field.h"
#include "domain/financial/financial_entry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace oravela {

PaymentDiscountSection::PaymentDiscountSection(Percent limit, QWidget* parent)
    : QWidget(parent)
    , m_type(new AppSelectField(QStringLiteral("Tipo de desconto"), this))
    , m_percent(new QLineEdit(this))
    , m_amount(new QLineEdit(this))
    , m_percentFrame(new AppFieldFrame(QStringLiteral("Desconto (%)"), m_percent, this))
    , m_amountFrame(new AppFieldFrame(QStringLiteral("Desconto (R$)"), m_amount, this))
    , m_payable(new QLabel(this))
{
    setObjectName(QStringLiteral("paymentDiscountSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* heading = new QLabel(QStringLiteral("Desconto"), this);
    heading->setProperty("textRole", QStringLiteral("subtitle"));
    layout->addWidget(heading);
    auto* row = new QHBoxLayout;
    m_type->setObjectName(QStringLiteral("discountType"));
    m_type->setOptions({ { true, QStringLiteral("% (porcentagem)") }, { false, QStringLiteral("R$ (valor)") } });
    m_type->setValue(true);
    row->addWidget(m_type, 1);
    m_percent->setObjectName(QStringLiteral("discountPercent"));
    // The filter looks at one character at a time: ASCII digits and both decimal marks pass, and
    // the number as a whole is left to whoever reads input().
    installInputFormatter(m_percent,
        std::make_unique<CharacterFilter>(CharacterFilter::Options {
            [](QChar c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; }, 12 }));
    m_amount->setObjectName(QStringLiteral("discountAmount"));
    installInputFormatter(m_amount, AppMasks::currency());
    // The limit is used for this hint alone and is not stored; enforcing it belongs to the check
    // given to setProblemCheck().
    const QString help = QStringLiteral("Limite deste perfil: ") + discountLimitLabel(limit) + u'%';
    for (AppFieldFrame* frame : { m_percentFrame, m_amountFrame }) {
        frame->setHelperText(help);
        frame->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        row->addWidget(frame, 1);
    }
    // Matches the percentage type set above, so one frame is in view from the start.
    m_amountFrame->hide();
    layout->addLayout(row);
    m_payable->setObjectName(QStringLiteral("discountPayable"));
    m_payable->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(appColors().success.name()));
    m_payable->hide();
    layout->addWidget(m_payable);

    connect(m_type, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // An empty selection counts as percentage, the same reading as in input().
        const bool percent = value.isNull() || value.toBool();
        m_type->setValue(percent);
        for (QLineEdit* input : { m_percent, m_amount }) {
            // Clearing is done silently, so listeners get the single typeChanged() below instead
            // of a text change for each input. The blocker ends with each pass of the loop.
            const QSignalBlocker quiet(input);
            input->clear();
        }
        // Both errors go, including the one on the frame being hidden, which would otherwise be
        // there again on switching back.
        m_percentFrame->setErrorText(QString());
        m_amountFrame->setErrorText(QString());
        m_percentFrame->setVisible(percent);
        m_amountFrame->setVisible(!percent);
        // Emitted last, so a listener that calls input() already finds the new type and an empty
        // text.
        Q_EMIT typeChanged();
    });
    for (QLineEdit* input : { m_percent, m_amount })
        connect(input, &QLineEdit::textChanged, this, &PaymentDiscountSection::textChanged);
}

DiscountInput PaymentDiscountSection::input() const
{
    const bool percent = m_type->value().isNull() || m_type->value().toBool();
    return { percent, percent ? m_percent->text() : m_amount->text() };
}

// Both frames get the same check. It takes no argument, so it has to fetch the current input
// itself.
void PaymentDiscountSection::setProblemCheck(std::function<std::optional<QString>()> problem)
{
    for (AppFieldFrame* frame : { m_percentFrame, m_amountFrame })
        frame->setValidator(problem);
}

// Runs the check on the frame in view, so an error appears where the user can see it.
bool PaymentDiscountSection::validate() { return (input().isPercent ? m_percentFrame : m_amountFrame)->validate(); }

void PaymentDiscountSection::showPayable(std::optional<qint64> payableCents)
{
    // No value hides the line, while a payable of 0 cents is still a value and is shown.
    m_payable->setVisible(payableCents.has_value());
    if (payableCents)
        m_payable->setText(QStringLiteral("Valor após desconto: ") + formatFinancialCents(*payableCents));
}

} // namespace oravela

#include "moc_payment_discount_section.cpp"
